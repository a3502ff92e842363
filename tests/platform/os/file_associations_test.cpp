/*
 * Tests the lookup from a file extension to the program that opens it, built on the MIME glob
 * lists, mimeapps.list files and .desktop entries. The fixture points every XDG folder and PATH
 * into a temporary tree and clears XDG_CURRENT_DESKTOP. It then installs four executable stub
 * scripts and writes a system globs2 list. Each test writes the desktop entries and association
 * lists it needs. FindAssociatedProgram turns the Exec line into a command template.
 * ReplaceFileArgument fills the template's %1 placeholder, and SplitCommandLine splits the result
 * back into program and arguments.
 */
#include "platform/os/file_associations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/os/command_line.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteText;

// A desktop of our own: user and system data and configuration folders in a temporary folder,
// with a few programs that exist.
class FileAssociations : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home/cfg", "home/data/applications", "home/data/mime", "sys/cfg",
                                   "sys/data/applications/sub", "sys/data/mime", "bin"})
            fs::create_directories(dir.path() / folder);
        env.Set("XDG_CONFIG_HOME", dir.file("home/cfg"));
        env.Set("XDG_DATA_HOME", dir.file("home/data"));
        env.Set("XDG_CONFIG_DIRS", dir.file("sys/cfg"));
        env.Set("XDG_DATA_DIRS", dir.file("sys/data"));
        // PATH holds only the stub folder, so an Exec program resolves to a file in bin or not at
        // all.
        env.Set("PATH", dir.file("bin"));
        // Unset so that only the generic mimeapps.list counts until DesktopSpecificListsComeFirst
        // sets it.
        env.Unset("XDG_CURRENT_DESKTOP");
        for (const char* program : {"viewer", "painter", "player", "my editor"}) {
            WriteText(dir.file(std::string("bin/") + program), "#!/bin/sh\n");
            // The stubs are executable files on PATH; MissingProgramIsNotFound shows that an Exec
            // program absent from bin is rejected.
            chmod(dir.file(std::string("bin/") + program).c_str(), 0755);
        }
        // Each line reads weight:type:pattern. The two wav lines differ only in weight, and the
        // *.C line carries a cs flag for a case-sensitive match.
        WriteText(dir.file("sys/data/mime/globs2"),
                  "# comment\n"
                  "50:image/x-pcx:*.pcx\n"
                  "50:image/bmp:*.bmp\n"
                  "50:audio/x-wav:*.wav\n"
                  "60:audio/x-wav-hd:*.wav\n"
                  "50:text/x-csrc:*.c\n"
                  "50:text/x-c++src:*.C:cs\n"
                  "50:application/x-ogg:*.ogg\n"
                  "50:text/x-script:*.skr\n");
    }

    void Desktop(const std::string& name, const std::string& body) {
        // Every entry gets the group header, Type=Application and Name=Test App; that Name is what
        // %c expands to in FieldCodesOfTheExecLine.
        WriteText(dir.file(name), "[Desktop Entry]\nType=Application\nName=Test App\n" + body);
    }

    plat::AssociatedProgram Find(const char* extension) {
        plat::AssociatedProgram found;
        // EXPECT rather than ASSERT, so a miss is reported with its extension and the test goes on
        // with an empty result.
        EXPECT_TRUE(plat::FindAssociatedProgram(extension, &found)) << extension;
        return found;
    }

    TempDir dir;
    ScopedEnv env;
};

TEST_F(FileAssociations, TypesComeFromTheGlobLists) {
    EXPECT_EQ(plat::MimeTypeForExtension("pcx"), "image/x-pcx");
    EXPECT_EQ(plat::MimeTypeForExtension(".PCX"), "image/x-pcx");  // case-insensitive pattern
    EXPECT_EQ(plat::MimeTypeForExtension("wav"), "audio/x-wav-hd");  // heavier pattern wins
    EXPECT_EQ(plat::MimeTypeForExtension("C"), "text/x-c++src");     // case-sensitive pattern
    EXPECT_EQ(plat::MimeTypeForExtension("c"), "text/x-csrc");
    EXPECT_EQ(plat::MimeTypeForExtension("qle"), "");
    EXPECT_EQ(plat::MimeTypeForExtension(""), "");
    WriteText(dir.file("home/data/mime/globs2"), "50:image/x-user-pcx:*.pcx\n");
    // The user's globs2 is written after the earlier lookups, so the lists are read again on each
    // call rather than kept.
    EXPECT_EQ(plat::MimeTypeForExtension("pcx"), "image/x-user-pcx");  // the user's list first
}

TEST_F(FileAssociations, DefaultApplicationGivesProgramAndTemplate) {
    Desktop("sys/data/applications/viewer.desktop", "Exec=viewer --single %f\n");
    Desktop("sys/data/applications/painter.desktop", "Exec=painter %U\nMimeType=image/x-pcx;\n");
    WriteText(dir.file("home/cfg/mimeapps.list"),
              "[Default Applications]\nimage/x-pcx=missing.desktop;viewer.desktop;\n");

    plat::AssociatedProgram found = Find(".pcx");
    EXPECT_EQ(found.mimeType, "image/x-pcx");
    EXPECT_EQ(found.desktopFile, dir.file("sys/data/applications/viewer.desktop"));
    EXPECT_EQ(found.program, dir.file("bin/viewer"));
    // %f becomes a quoted %1, so a file name with blanks stays one argument.
    EXPECT_EQ(found.arguments, "--single \"%1\"");
    EXPECT_EQ(found.commandTemplate, "\"" + dir.file("bin/viewer") + "\" --single \"%1\"");

    // The template takes any file name and splits into the program and the name.
    std::string line = found.commandTemplate;
    // Returns the number of placeholders replaced; the quotes inside the file name come back
    // intact from the split.
    EXPECT_EQ(plat::ReplaceFileArgument(&line, "/levels/my \"odd\" pic.pcx"), 1);
    EXPECT_EQ(plat::SplitCommandLine(line),
              (std::vector<std::string>{dir.file("bin/viewer"), "--single", "/levels/my \"odd\" pic.pcx"}));
}

TEST_F(FileAssociations, FieldCodesOfTheExecLine) {
    // Field codes: %% gives one percent, and %f inside an argument stays unquoted. %i gives --icon
    // and the Icon value, %c gives the Name, %k gives the entry's path, and %d %D %n %N %v %m drop
    // out. Backslashes pass through two unescaping layers, so four in the Exec text become one,
    // and \s is a blank that separates the program from --spaced.
    struct Case {
        const char* exec;
        std::string arguments;
    } cases[] = {
        {"viewer %f", "\"%1\""},
        {"viewer %u", "\"%1\""},
        {"viewer %F", "\"%1\""},
        {"viewer %U", "\"%1\""},
        {"viewer", ""},
        {"viewer --open=%f 100%%", "--open=%1 100%"},
        {"viewer %i %c %k %d %D %n %N %v %m %f", "--icon viewer-icon \"Test App\" " +
                                                 dir.file("sys/data/applications/viewer.desktop") + " \"%1\""},
        {"\"my editor\" \"quoted \\\\\\\\arg\" \"say \\\\\"hi\\\\\"\" %f",
         "\"quoted \\arg\" \"say \\\"hi\\\"\" \"%1\""},
        {"viewer\\s--spaced %f", "--spaced \"%1\""},
    };
    WriteText(dir.file("home/cfg/mimeapps.list"), "[Default Applications]\nimage/bmp=viewer.desktop\n");
    for (const Case& c : cases) {
        // Each case rewrites viewer.desktop before the lookup, so every Exec line is read fresh
        // under the same bmp default.
        Desktop("sys/data/applications/viewer.desktop", std::string("Icon=viewer-icon\nExec=") + c.exec + "\n");
        plat::AssociatedProgram found = Find("bmp");
        EXPECT_EQ(found.arguments, c.arguments) << c.exec;
    }
}

TEST_F(FileAssociations, QuotedProgramWithBlanksIsFound) {
    Desktop("sys/data/applications/ed.desktop", "Exec=\"my editor\" %f\n");
    WriteText(dir.file("home/cfg/mimeapps.list"), "[Default Applications]\ntext/x-script=ed.desktop\n");
    plat::AssociatedProgram found = Find("skr");
    // The quoted program name with a blank is still looked up on PATH as one file name.
    EXPECT_EQ(found.program, dir.file("bin/my editor"));
    std::string line = found.commandTemplate;
    plat::ReplaceFileArgument(&line, "/l/main script.skr");
    EXPECT_EQ(plat::SplitCommandLine(line),
              (std::vector<std::string>{dir.file("bin/my editor"), "/l/main script.skr"}));
}

TEST_F(FileAssociations, MissingProgramIsNotFound) {
    Desktop("sys/data/applications/gone.desktop", "Exec=gone-program %f\nMimeType=image/bmp;\n");
    WriteText(dir.file("home/cfg/mimeapps.list"), "[Default Applications]\nimage/bmp=gone.desktop\n");
    plat::AssociatedProgram found;
    // The default names an entry whose program is not on PATH, and image/bmp has no other
    // candidate, so the search fails.
    EXPECT_FALSE(plat::FindAssociatedProgram("bmp", &found));
    EXPECT_FALSE(plat::FindAssociatedProgram("qle", &found));   // no type
    EXPECT_FALSE(plat::FindAssociatedProgram("", &found));      // no extension
    EXPECT_FALSE(plat::FindAssociatedProgram("pcx", &found));   // a type nobody opens
    // A null output pointer makes the call return false.
    EXPECT_FALSE(plat::FindAssociatedProgram("bmp", nullptr));
}

TEST_F(FileAssociations, UnusableEntriesAreSkipped) {
    Desktop("sys/data/applications/hidden.desktop", "Exec=viewer %f\nHidden=true\n");
    WriteText(dir.file("sys/data/applications/link.desktop"), "[Desktop Entry]\nType=Link\nExec=viewer %f\n");
    Desktop("sys/data/applications/noexec.desktop", "TryExec=viewer\n");
    Desktop("sys/data/applications/tryexec.desktop", "TryExec=not-installed\nExec=viewer %f\n");
    Desktop("sys/data/applications/broken.desktop", "Exec=\"viewer %f\n");
    Desktop("sys/data/applications/player.desktop", "Exec=player %u\n");
    WriteText(dir.file("home/cfg/mimeapps.list"),
              "[Default Applications]\naudio/x-wav-hd=hidden.desktop;link.desktop;noexec.desktop;"
              "tryexec.desktop;broken.desktop;player.desktop\n");
    // The first five entries are each skipped for a different reason: hidden, not an application,
    // no Exec, TryExec program absent, and an unterminated quote. player.desktop is the first
    // usable entry.
    EXPECT_EQ(Find("wav").program, dir.file("bin/player"));
}

TEST_F(FileAssociations, AddedRemovedAndDeclaredAssociations) {
    Desktop("sys/data/applications/viewer.desktop", "Exec=viewer %f\nMimeType=application/x-ogg;\n");
    Desktop("sys/data/applications/sub/player.desktop", "Exec=player %f\n");
    Desktop("home/data/applications/painter.desktop", "Exec=painter %f\nMimeType=image/x-pcx;\n");

    // No default: an added association, here through an id of a file in a subfolder.
    WriteText(dir.file("sys/cfg/mimeapps.list"), "[Added Associations]\napplication/x-ogg=sub-player.desktop;\n");
    // The id sub-player.desktop maps to applications/sub/player.desktop, with the subfolder name
    // joined to the file name by a dash.
    EXPECT_EQ(Find("ogg").program, dir.file("bin/player"));

    // Removed by the user: the application that declares the type is next.
    WriteText(dir.file("home/cfg/mimeapps.list"), "[Removed Associations]\napplication/x-ogg=sub-player.desktop;\n");
    // The user's removal overrides the system's addition, which leaves viewer.desktop because it
    // lists the type in MimeType.
    EXPECT_EQ(Find("ogg").program, dir.file("bin/viewer"));

    // Only a declared type.
    EXPECT_EQ(Find("pcx").program, dir.file("bin/painter"));
}

TEST_F(FileAssociations, DesktopSpecificListsComeFirst) {
    Desktop("sys/data/applications/viewer.desktop", "Exec=viewer %f\n");
    Desktop("sys/data/applications/painter.desktop", "Exec=painter %f\n");
    WriteText(dir.file("home/cfg/mimeapps.list"), "[Default Applications]\nimage/bmp=viewer.desktop\n");
    WriteText(dir.file("home/cfg/xfce-mimeapps.list"), "[Default Applications]\nimage/bmp=painter.desktop\n");
    // Without XDG_CURRENT_DESKTOP the xfce list is ignored.
    EXPECT_EQ(Find("bmp").program, dir.file("bin/viewer"));
    env.Set("XDG_CURRENT_DESKTOP", "XFCE:GNOME");
    // The first desktop name, in lower case, selects xfce-mimeapps.list ahead of the generic list.
    EXPECT_EQ(Find("bmp").program, dir.file("bin/painter"));
}

}  // namespace
