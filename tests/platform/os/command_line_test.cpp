/*
 * Tests command-line splitting and quoting. SplitArguments follows the classic backslash and quote
 * rules, and SplitCommandLine reads the first word, the program, with no escapes. QuoteArgument
 * and BuildCommandLine must produce text that splits back to the same list. ReplaceFileArgument
 * substitutes %1 so that a file name stays one argument, and FindProgram finds executables on PATH
 * or by path, with PATH set through ScopedEnv.
 */
#include "platform/os/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/platform/os/scoped_env.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using Args = std::vector<std::string>;
using testing_support::ScopedEnv;
using testing_support::TempDir;

struct SplitCase {
    const char* line;
    Args args;
};

TEST(CommandLine, SplitsArgumentsByTheClassicRules) {
    // Backslashes count only before a quote. 2n of them give n backslashes and the quote opens or
    // closes, while 2n+1 give n backslashes and a literal quote. An unclosed quote runs to the end
    // of the line.
    const SplitCase cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"a   b ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"ab\"c d\"e f", {"abc de", "f"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\\\"a", {"\"a"}},                // odd backslashes: a literal quote
        {"\\\\\"a b\"", {"\\a b"}},        // even: halved, the quote opens
        {"\\\\\\\"a", {"\\\"a"}},          // three: one backslash and a literal quote
        {"a\\\\b c\\", {"a\\\\b", "c\\"}},  // backslashes not before a quote stay as they are
        {"\"a\"\"b\"", {"a\"b"}},          // two quotes inside quotes give one
        {"\"unterminated arg", {"unterminated arg"}},
        {"C:\\dir\\f.lvx -x", {"C:\\dir\\f.lvx", "-x"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(plat::SplitArguments(c.line), c.args) << c.line;
}

TEST(CommandLine, TheProgramHasItsOwnRule) {
    // In the program word, a backslash before the closing quote is kept and the quote still
    // closes, and "" gives an empty program name.
    const SplitCase cases[] = {
        {"\"/opt/my tools\\\" -a", {"/opt/my tools\\", "-a"}},  // no escapes in the program's quotes
        {"prog \"x y\"", {"prog", "x y"}},
        {"  prog", {"prog"}},
        {"\"\" a", {"", "a"}},
        {"notepad.exe \"/levels/my level.skr\"", {"notepad.exe", "/levels/my level.skr"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(plat::SplitCommandLine(c.line), c.args) << c.line;
}

// The level compiler's line as the build writes it: the quoted program, two blanks before the
// compiler options, a blank at the end; the export's name is not quoted.
TEST(CommandLine, SplitsTheBuildLine) {
    // Double and trailing blanks add no empty arguments. The unquoted "my level.$$M" splits into
    // two.
    EXPECT_EQ(plat::SplitCommandLine("\"/opt/ziv editor/bin/lvx2lvc\" -preview mylevel.$$M  -solidsky -b -v -l -g "
                                     "-pal palette.pcx -quiet "),
              (Args{"/opt/ziv editor/bin/lvx2lvc", "-preview", "mylevel.$$M", "-solidsky", "-b", "-v", "-l", "-g",
                    "-pal", "palette.pcx", "-quiet"}));
    EXPECT_EQ(plat::SplitCommandLine("\"/z/lvx2lvc\" my level.$$M  -pal p.pcx  -fog1 100 50 0 "),
              (Args{"/z/lvx2lvc", "my", "level.$$M", "-pal", "p.pcx", "-fog1", "100", "50", "0"}));
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
    // These arguments include empty, tab, embedded quote, trailing backslashes, newline and shell
    // metacharacters, and each must survive quoting and splitting unchanged.
    const Args tricky = {"plain", "", "two words", "tab\there", "q\"uote", "end\\", "both \\", "\\\\\"",
                         "a\\\\b", "\"", "new\nline", "$HOME;rm -rf /"};
    for (const std::string& arg : tricky) {
        EXPECT_EQ(plat::SplitArguments(plat::QuoteArgument(arg)), Args{arg}) << plat::QuoteArgument(arg);
    }
    EXPECT_EQ(plat::QuoteArgument("plain"), "plain");
    EXPECT_EQ(plat::QuoteArgument("a b"), "\"a b\"");
    // The trailing backslash is doubled before the closing quote so that it cannot be read as
    // escaping that quote.
    EXPECT_EQ(plat::QuoteArgument("a b\\"), "\"a b\\\\\"");

    Args line = {"/opt/my tools/prog"};
    line.insert(line.end(), tricky.begin(), tricky.end());
    // The whole list round-trips, including a program path with a space.
    EXPECT_EQ(plat::SplitCommandLine(plat::BuildCommandLine(line)), line);
}

TEST(CommandLine, FileArgumentsCannotBreakOutOfTheirPlace) {
    struct Case {
        const char* templ;
        const char* file;
        Args args;
    } cases[] = {
        {"\"/bin/ed\" \"%1\"", "/l/my level.skr", {"/bin/ed", "/l/my level.skr"}},
        {"\"/bin/ed\" \"%1\"", "/l/a\" -evil \"b", {"/bin/ed", "/l/a\" -evil \"b"}},
        {"\"/bin/ed\" \"%1\"", "/l/dir\\", {"/bin/ed", "/l/dir\\"}},
        {"\"/bin/ed\" %1", "/l/a b", {"/bin/ed", "/l/a b"}},
        {"\"/bin/ed\" %1", "/l/ab", {"/bin/ed", "/l/ab"}},
        {"\"/bin/ed\" --file=%1 -x", "/l/a b", {"/bin/ed", "--file=/l/a b", "-x"}},
        {"\"/bin/ed\" %1\"x\"", "/l/dir\\", {"/bin/ed", "/l/dir\\x"}},
        {"\"/bin/ed\" \"%1\" \"%1\"", "f", {"/bin/ed", "f", "f"}},
        {"\"/bin/ed\" \"\\\"%1\"", "a b", {"/bin/ed", "\"a b"}},
        {"\"/bin/ed\" %1\"x y\"", "/l/dir\\", {"/bin/ed", "/l/dir\\x y"}},
        {"%1 -x", "/l/my prog", {"/l/my prog", "-x"}},
    };
    // A template with %1 must give a count above zero. The file must split as exactly one argument
    // whether %1 is quoted, bare, inside --file= or followed by a quoted tail, so a name with a
    // quote or a trailing backslash cannot end its argument early.
    for (const Case& c : cases) {
        std::string line = c.templ;
        EXPECT_GT(plat::ReplaceFileArgument(&line, c.file), 0);
        EXPECT_EQ(plat::SplitCommandLine(line), c.args) << c.templ << " -> " << line;
    }
    std::string none = "\"/bin/ed\" -x";
    // Without %1 the result is 0 and the line is untouched, and a null line also gives 0.
    EXPECT_EQ(plat::ReplaceFileArgument(&none, "f"), 0);
    EXPECT_EQ(none, "\"/bin/ed\" -x");
    EXPECT_EQ(plat::ReplaceFileArgument(nullptr, "f"), 0);
}

TEST(CommandLine, FindsProgramsOnThePathAndByPath) {
    TempDir dir;
    testing_support::WriteText(dir.file("Tool"), "#!/bin/sh\n");
    // Tool is made executable and data is not, so only Tool counts as a program.
    chmod(dir.file("Tool").c_str(), 0755);
    testing_support::WriteText(dir.file("data"), "x");
    chmod(dir.file("data").c_str(), 0644);

    ScopedEnv env;
    // PATH holds a relative entry and an empty entry before the absolute folder that has Tool.
    env.Set("PATH", "relative/bin::" + dir.path().string());
    EXPECT_EQ(plat::FindProgram("Tool"), dir.file("Tool"));
    EXPECT_EQ(plat::FindProgram("tool"), "");  // bare names are not guessed in other cases
    EXPECT_EQ(plat::FindProgram("data"), "");  // not executable
    // A name with a folder part is resolved ignoring case and accepts backslashes, unlike a bare
    // name.
    EXPECT_EQ(plat::FindProgram(dir.path().string() + "\\TOOL"), dir.file("Tool"));
    EXPECT_EQ(plat::FindProgram(dir.file("missing")), "");
    EXPECT_EQ(plat::FindProgram(dir.path().string()), "");  // a folder
    EXPECT_EQ(plat::FindProgram(""), "");
}

}  // namespace
