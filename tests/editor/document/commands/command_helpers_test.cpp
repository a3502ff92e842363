// The command helpers: the tutorial page opened with the desktop's program
// for "htm" (an argument list, no shell), the action source view, the
// project tree's file view, the level path entry.

#include "editor/document/commands/command_helpers.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "editor/document/commands/command_services.h"
#include "editor/document/commands/menu_handlers.h"
#include "editor/document/resources/resource_path.h"
#include "editor/document/resources/resource_source.h"
#include "editor/document/resources/script_action.h"
#include "editor/document/ziv_doc.h"
#include "tests/editor/document/core_test_support.h"
#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteText;

// Arguments from the most recent scriptTextDialog call, plus how many times the dialog has run.
struct Shown {
    std::string action, definedIn, text;
    int count = 0;
};
Shown gShown;

class CommandHelpersTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        CommandServices = CommandServiceSet();
        gShown = Shown();
        ClearResourceSources();
        fs::create_directories(dir.path() / "root");
        // The only resource source is a root folder inside the temporary directory. TutorialPath
        // and the tutorial query are derived from it.
        AppendResourceSource(std::make_unique<CFolderSource>(dir.file("root").c_str(), kSourceRoot, false));
    }
    void TearDown() override {
        // Sources are cleared before the services so that no test-created folder source outlives
        // the temporary directory.
        ClearResourceSources();
        CommandServices = CommandServiceSet();
        CoreTest::TearDown();
    }
    testing_support::TempDir dir;
};

TEST_F(CommandHelpersTest, TheTutorialIsEnabledWhileItsPageExists) {
    EditorCommand tutorial{99, 0, &ExecTutorial, 0, 0, 0, 0, nullptr, 0, &QueryTutorial};
    // The page path is the root folder followed by "/tutorial/index.htm".
    EXPECT_EQ(TutorialPath(), dir.file("root") + "/tutorial/index.htm");
    // Each call checks the file system again: 0 before the page exists, 1 once it is written and 0
    // after it is removed.
    EXPECT_EQ(QueryTutorial(&tutorial), 0);
    fs::create_directories(dir.path() / "root/tutorial");
    WriteText(dir.file("root/tutorial/index.htm"), "<html></html>");
    EXPECT_EQ(QueryTutorial(&tutorial), 1);
    fs::remove(dir.path() / "root/tutorial/index.htm");
    EXPECT_EQ(QueryTutorial(&tutorial), 0);
    // Without a root folder the query answers 0 and leaves enabled.
    ClearResourceSources();
    // Setting the flag to 1 first lets the next assertion show that, without a root, the query
    // returns 0 without writing the flag.
    tutorial.enabled = 1;
    EXPECT_EQ(QueryTutorial(&tutorial), 0);
    EXPECT_EQ(tutorial.enabled, 1);
}

TEST_F(CommandHelpersTest, TheTutorialStartsTheDesktopsProgramWithThePageAsOneArgument) {
    // The scoped environment restores every variable it changes when the test ends.
    testing_support::ScopedEnv env;
    for (const char* folder : {"cfg", "data/applications", "data/mime", "bin", "root/tutorial"})
        fs::create_directories(dir.path() / folder);
    // All XDG paths point into the temporary directory, and the system directories point to a
    // folder that does not exist. The lookup therefore sees only the files written below.
    env.Set("XDG_CONFIG_HOME", dir.file("cfg"));
    env.Set("XDG_DATA_HOME", dir.file("data"));
    env.Set("XDG_CONFIG_DIRS", dir.file("none"));
    env.Set("XDG_DATA_DIRS", dir.file("none"));
    env.Unset("XDG_CURRENT_DESKTOP");
    // The "browser" writes its arguments, one a line; a shell would have run
    // the name's command substitution.
    const std::string browser = dir.file("bin/browse");
    WriteText(browser, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + dir.file("args") + "\"\n");
    chmod(browser.c_str(), 0755);
    // The temporary bin folder comes first in PATH, so "browse" from the desktop entry resolves to
    // the script.
    env.Set("PATH", dir.file("bin") + ":/usr/bin:/bin");
    // globs2 maps *.htm to text/html, and mimeapps.list picks browse.desktop for that type. Its
    // Exec line turns %f into one file argument after "--new".
    WriteText(dir.file("data/mime/globs2"), "50:text/html:*.htm\n");
    WriteText(dir.file("cfg/mimeapps.list"), "[Default Applications]\ntext/html=browse.desktop\n");
    WriteText(dir.file("data/applications/browse.desktop"),
              "[Desktop Entry]\nType=Application\nName=B\nExec=browse --new %f\n");
    WriteText(dir.file("root/tutorial/index.htm"), "<html></html>");

    EditorCommand tutorial{99, 0, &ExecTutorial, 0, 0, 0, 0, nullptr, 0, &QueryTutorial};
    ExecTutorial(&tutorial, 1, 0);  // not enabled yet: nothing
    ASSERT_EQ(QueryTutorial(&tutorial), 1);
    ExecTutorial(&tutorial, 1, 0);
    // The program runs on its own, so the test polls for up to 2 s (200 checks of 10 ms) for the
    // file. It then waits 50 ms more so that the script can finish writing.
    for (int i = 0; i < 200 && !fs::exists(dir.path() / "args"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Exactly two lines show that the page path arrived as one argument, not split into pieces.
    EXPECT_EQ(testing_support::ReadText(dir.file("args")), "--new\n" + TutorialPath() + "\n");
}

TEST_F(CommandHelpersTest, ActionSourceShowsTheDefiningLines) {
    CommandServices.scriptTextDialog = [](const char* action, const char* definedIn, const char* text,
                                          long n) {
        // The text is taken as exactly n bytes, with no terminator needed.
        gShown = {action, definedIn, std::string(text, size_t(n)), gShown.count + 1};
    };
    // "junk\n" takes 5 bytes, so offset 5 starts at "ACTION". "ACTION open {\n" (14 bytes) plus "
    // go;\n" (6 bytes) fill a length of 20.
    WriteText(dir.file("root/main.skr"), "junk\nACTION open {\n  go;\n}\nrest\n");
    CScriptAction action("open");
    action.SetSource(dir.file("root/main.skr").c_str(), 5, 20);
    ShowActionSource(&action);
    EXPECT_EQ(gShown.count, 1);
    EXPECT_EQ(gShown.action, "Action: open");
    // The heading texts carry the prefixes "Action: " and "Defined in: ".
    EXPECT_EQ(gShown.definedIn, "Defined in: " + dir.file("root/main.skr"));
    EXPECT_EQ(gShown.text, "ACTION open {\n  go;\n");
    // Nothing for no action, a length of 0, a missing file or a short file.
    ShowActionSource(nullptr);
    action.SetSource(dir.file("root/main.skr").c_str(), 5, 0);
    ShowActionSource(&action);
    action.SetSource(dir.file("root/none.skr").c_str(), 0, 4);
    ShowActionSource(&action);
    // The file has 32 bytes, so offset 30 with a length of 40 runs past its end.
    action.SetSource(dir.file("root/main.skr").c_str(), 30, 40);
    ShowActionSource(&action);
    // None of the four rejected cases opened the dialog, so the count stays at 1.
    EXPECT_EQ(gShown.count, 1);
}

TEST_F(CommandHelpersTest, TheProjectTreesItemsReachTheirViews) {
    CommandServices.scriptTextDialog = [](const char*, const char*, const char*, long) { ++gShown.count; };
    CZIVDoc doc;
    // Both items report as handled even when no action is selected, and neither opens the dialog.
    EXPECT_TRUE(DocumentMenuCommand(32905, nullptr));
    EXPECT_TRUE(DocumentMenuCommand(32906, nullptr));
    EXPECT_EQ(gShown.count, 0) << "nothing selected";
    WriteText(dir.file("root/a.skr"), "ACTION a {}\n");
    CScriptAction action("a");
    // "ACTION a {}" is 11 bytes from offset 0.
    action.SetSource(dir.file("root/a.skr").c_str(), 0, 11);
    // DocumentMenuCommand receives no document pointer. The count below shows that it still sees
    // this selection.
    doc.selectedAction = &action;
    EXPECT_TRUE(DocumentMenuCommand(32906, nullptr));
    // Properties reports as handled, and the count of 1 comes only from item 32906.
    EXPECT_TRUE(DocumentMenuCommand(32907, nullptr)) << "Properties does nothing";
    EXPECT_EQ(gShown.count, 1);
    // The action is destroyed before the document, so the pointer is cleared while the action
    // still exists.
    doc.selectedAction = nullptr;
}

TEST_F(CommandHelpersTest, SetLevelPathTwiceLeavesOneEntry) {
    CZIVDoc doc;
    doc.SetLevelPath("/levels/a.lvx");
    // The second path replaces the first instead of adding an entry. An empty path then removes
    // the entry entirely.
    doc.SetLevelPath("/levels/b.lvx");
    ASSERT_NE(doc.GetLevelPath(), nullptr);
    EXPECT_STREQ(doc.GetLevelPath()->GetFileName(), "b.lvx");
    doc.SetLevelPath("");
    EXPECT_EQ(doc.GetLevelPath(), nullptr);
}

}  // namespace
