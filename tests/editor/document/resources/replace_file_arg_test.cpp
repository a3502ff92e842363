// Filling command templates with a file: every "%1" replaced, the file one
// argument whatever its name holds, no length limit; and the argument list
// that starts a user program.

#include "editor/document/resources/replace_file_arg.h"

#include <gtest/gtest.h>

#include "editor/document/settings/settings_file_types.h"
#include "editor/document/settings/settings_sections.h"
#include "platform/os/command_line.h"

namespace {

using Args = std::vector<std::string>;

// Builds a ProgramCommand with both text fields filled through CopySettingsText.
ProgramCommand Record(const char* program, const char* command) {
    ProgramCommand record;
    CopySettingsText(record.program, program);
    CopySettingsText(record.command, command);
    return record;
}

}  // namespace

// Each case checks how many "%1" were replaced and that splitting the filled line gives the
// expected arguments. A path with blanks, quotes, backslashes, a literal "%1" or shell characters
// stays a single argument.
TEST(ReplaceFileArg, EveryPlaceholderBecomesTheFileAsOneArgument) {
    struct Case {
        const char* templateText;
        const char* file;
        int count;
        Args args;
    };
    const std::string hostile = "/lev els/it's \"odd\" \\ %1 $(rm -rf ~);.skr";
    const Case cases[] = {
        {"\"%1\"", "/work/a.skr", 1, {"/work/a.skr"}},
        {"\"%1\"", "/my levels/a b.skr", 1, {"/my levels/a b.skr"}},
        {"edit -n \"%1\" --log=\"%1.log\"",
         "/x y/a.skr",
         2,
         {"edit", "-n", "/x y/a.skr", "--log=/x y/a.skr.log"}},
        // The whole line as it is started: the program, then the template.
        {"/usr/bin/ed \"%1\"", hostile.c_str(), 1, {"/usr/bin/ed", hostile}},
        {"viewer --single", "/a.pcx", 0, {"viewer", "--single"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateText);
        std::string line = c.templateText;
        EXPECT_EQ(ReplaceFileArg(line, c.file), c.count);
        // A template without "%1" returns 0 and is left as it was.
        if (c.count == 0) {
            EXPECT_EQ(line, c.templateText);
        }
        EXPECT_EQ(plat::SplitCommandLine(line), c.args);
    }
}

TEST(ReplaceFileArg, ALongNameIsNotCut) {
    const std::string file = "/" + std::string(5000, 'n') + ".skr";
    std::string line = "\"%1\" \"%1\"";
    // Both copies of a 5005-byte path are put in whole and split back as two full arguments.
    EXPECT_EQ(ReplaceFileArg(line, file.c_str()), 2);
    EXPECT_EQ(plat::SplitCommandLine(line), (Args{file, file}));
}

TEST(ReplaceFileArg, AUserProgramStartsWithItsPathAndTheTemplatesArguments) {
    // The program path is the first argument without being split, even with a blank. An unquoted
    // "%1" still gives one argument when the path has quotes. An empty template gives only the
    // program, and an empty program gives an empty list.
    EXPECT_EQ(ProgramCommandArguments(Record("/opt/my editor/ed", "\"%1\""), "/w/a b.skr"),
              (Args{"/opt/my editor/ed", "/w/a b.skr"}));
    EXPECT_EQ(ProgramCommandArguments(Record("/bin/ed", "-x %1 +%1"), "/w/\"q\".skr"),
              (Args{"/bin/ed", "-x", "/w/\"q\".skr", "+/w/\"q\".skr"}));
    EXPECT_EQ(ProgramCommandArguments(Record("/bin/ed", ""), "/w/a.skr"), (Args{"/bin/ed"}));
    EXPECT_TRUE(ProgramCommandArguments(Record("", "\"%1\""), "/w/a.skr").empty());
}
