// The one string table: every id the code cites has its text.

#include "editor/document/string_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "editor/document/string_ids.h"
#include "level/services/level_messages.h"
#include "tests/editor/document/doc_test_support.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file into a string; a file that cannot be opened yields an empty string, so the
// searches below then find nothing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The string ids the headers name: "k<Name> = <number>;".
std::map<std::string, int> NamedIds(const fs::path& header, const std::string& prefix) {
    std::map<std::string, int> ids;
    const std::string text = ReadFile(header);
    // Only declarations written exactly in this form with single spaces count; group 1 is the name
    // and group 2 its decimal value, so a hex or negative value is not picked up.
    const std::regex named("inline constexpr int (" + prefix + "\\w+) = (\\d+);");
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it)
        ids[(*it)[1]] = std::stoi((*it)[2]);
    return ids;
}

TEST(StringTable, EveryNamedIdHasText) {
    const fs::path root = doc_test::SourceRoot();
    auto ids = NamedIds(root / "editor/document/string_ids.h", "kStr");
    // This floor catches an unreadable header or a changed declaration form, either of which would
    // otherwise leave the map empty and let the loop pass trivially.
    ASSERT_GT(ids.size(), 100u);
    // The kMsg names from the level messages header join the same map, so ids from both headers
    // are checked against the one table.
    for (const auto& [name, id] : NamedIds(root / "level/services/level_messages.h", "kMsg")) ids[name] = id;
    for (const auto& [name, id] : ids) EXPECT_NE(FindStringText(id), nullptr) << name << " = " << id;
}

TEST(StringTable, LevelMessagesMatchTheTable) {
    // Each level message's text must equal the table's text; the ASSERT ends the test at the first
    // id the table lacks.
    for (const LevelMessageText& entry : kLevelMessageTexts) {
        ASSERT_NE(FindStringText(entry.id), nullptr) << entry.id;
        EXPECT_STREQ(FindStringText(entry.id), entry.text);
    }
}

// Every string id the editor's and the level model's code passes as a
// number, and every id name it uses, has a text.
TEST(StringTable, EveryIdUsedInCodeHasText) {
    const fs::path root = doc_test::SourceRoot();
    const auto named = NamedIds(root / "editor/document/string_ids.h", "kStr");
    // Only a decimal literal right after the opening parenthesis matches; an id passed as a kStr
    // name is checked by the name pattern further down.
    const std::regex literal(
        "\\b(LoadResString|MessageBoxId|FindStringText|LoadMessageText|"
        "FrameSetStatusPaneText|SetStatusPaneText|SetPaneText)\\((\\d+)");
    // The first argument is skipped, and each of the last three must be 0 or an id with a text.
    const std::regex buttons("ButtonMessageBox\\([^,]+,\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)\\)");
    // A capital letter must follow "kStr", so the bare prefix alone is not taken as a name.
    const std::regex name("\\bkStr[A-Z]\\w*");
    int files = 0, uses = 0;
    for (const char* tree : {"editor", "level"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / tree)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            // Its declarations are already checked by EveryNamedIdHasText.
            if (entry.path().filename() == "string_ids.h") continue;
            ++files;
            const std::string text = ReadFile(entry.path());
            const std::string where = entry.path().filename().string();
            // Every match is counted in uses, including the pane-0 matches skipped below.
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it, ++uses) {
                const int id = std::stoi((*it)[2]);
                // Pane 0 is the status bar's message pane, the one pane without a string.
                if (id == 0 && it->str(1).find("PaneText") != std::string::npos) continue;
                EXPECT_NE(FindStringText(id), nullptr) << where << ": " << it->str();
            }
            for (std::sregex_iterator it(text.begin(), text.end(), buttons), end; it != end; ++it)
                for (int i = 1; i <= 3; ++i) {
                    const int id = std::stoi((*it)[i]);
                    ++uses;
                    EXPECT_TRUE(id == 0 || FindStringText(id)) << where << ": " << it->str();
                }
            for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it, ++uses) {
                const auto found = named.find(it->str());
                // An unknown name is either misspelt or declared in a form NamedIds cannot parse;
                // either way the test stops here.
                ASSERT_NE(found, named.end()) << where << ": " << it->str() << " is no string id";
                EXPECT_NE(FindStringText(found->second), nullptr) << where << ": " << it->str();
            }
        }
    }
    // These floors catch a wrong source root or patterns that no longer match anything.
    EXPECT_GT(files, 100);
    EXPECT_GT(uses, 50);
}

TEST(StringTable, LoadResStringCopiesIntoOneBuffer) {
    const char* first = LoadResString(kStrYes);
    EXPECT_STREQ(first, "Yes");
    const char* second = LoadResString(kStrLoadError);
    // Both pointers are the same buffer, so the text first pointed to is now gone; a caller must
    // copy it before the next call.
    EXPECT_EQ(first, second) << "one buffer, overwritten by every call";
    EXPECT_STREQ(second, "Load error");
    EXPECT_STREQ(LoadResString(12345), "") << "an unknown id gives an empty text";
    // Placeholders such as '%1' come back unexpanded.
    EXPECT_STREQ(LoadResString(kStrFileNotFound), "File not found '%1'");
}

}  // namespace
