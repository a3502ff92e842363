// Level files and side files that are cut short, damaged at random or
// claim huge counts: the load ends, with the load-error box where an item
// cannot be read, and what it gives is a level (or nothing). Run under the
// sanitizers, these find reads past the end and runaway recursion.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/document/level_loading.h"
#include "level/objects/group_object.h"
#include "level/services/level_state.h"
#include "tests/editor/document/doc_test_support.h"
#include "tests/level/map_test_texts.h"
#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadText;
using testing_support::WriteText;

// gBoxes counts every box the load raises. gLoadErrors counts only boxes whose text starts with
// "Load error", and a test resets it just before the load it checks.
int gBoxes = 0;
int gLoadErrors = 0;
// Answers every box with kStrYes, so a load keeps going past each unreadable item instead of
// stopping at the first. rfind(prefix, 0) == 0 is a starts-with test.
int AnswerYes(const char* text, int, int, int) {
    ++gBoxes;
    if (std::string(text).rfind("Load error", 0) == 0) ++gLoadErrors;
    return kStrYes;
}

class HostileLevelsTest : public doc_test::DocTest {
protected:
    void SetUp() override {
        doc_test::DocTest::SetUp();
        // The runner is installed before any test opens a level, so every box from the loader goes
        // through AnswerYes rather than waiting for a click.
        SetButtonBoxRunner(&AnswerYes);
        const fs::path data = doc_test::SourceRoot() / "tests" / "data" / "level";
        // Each pair is a file name and its text. Index 0 must stay castle.lvx, because the tests
        // use fixtures_[0] as the level that the side-file damage is paired with.
        fixtures_ = {{"castle.lvx", ReadText((data / "castle.lvx").string())},
                     {"castle.$$M", ReadText((data / "castle.$$M").string())},
                     {"small.map", map_test::Lines(map_test::SmallMap())},
                     {"small.qle", map_test::Lines(map_test::SmallDump())}};
        // The castle side file is kept apart from the fixtures so it can be written next to an
        // intact castle.lvx while only the side file is damaged.
        castleSide_ = ReadText((data / "castle.ziv").string());
    }
    void TearDown() override {
        // The runner is taken away before the base teardown, so no later code reaches AnswerYes.
        SetButtonBoxRunner(nullptr);
        doc_test::DocTest::TearDown();
    }
    // Opens the text as the named level (with the side file beside it when
    // given) and closes it again; whether it opened.
    bool OpenAndClose(const std::string& name, const std::string& text, const std::string& side = "") {
        // The level and its side file share one folder and one base name. The side file's path is
        // the level's path with the extension swapped to .ziv.
        WriteText(dir.file(name), text);
        fs::path sidePath = dir.path() / name;
        sidePath.replace_extension(".ziv");
        // With no side text, any .ziv left by an earlier call is removed, so a load never reads a
        // side file from a previous round.
        if (side.empty())
            fs::remove(sidePath);
        else
            WriteText(sidePath.string(), side);
        auto* doc = new CZIVDoc;
        std::string path = dir.file(name);
        if (!doc->OnOpenDocument(path)) {
            delete doc;
            return false;
        }
        // CompleteLoad runs only after a successful open. A failed root check is recorded but does
        // not skip the close, so the next call starts from a closed document.
        doc->CompleteLoad();
        EXPECT_NE(gLevelState.root, nullptr) << name;
        if (gLevelState.root) {
            EXPECT_EQ(gLevelState.root->type, OBJ_ROOT) << name;
        }
        doc->OnCloseDocument();
        return true;
    }
    std::vector<std::pair<std::string, std::string>> fixtures_;
    std::string castleSide_;
    // The fixtures name WAD files that are not there.
    doc_test::BoxRecorder messages_{{plat::IDOK}};
};

// Every fixture is cut at about forty lengths. The load result is ignored: passing means only that
// each load ends without a sanitizer report.
TEST_F(HostileLevelsTest, FilesCutShortEndTheirLoad) {
    for (const auto& [name, text] : fixtures_) {
        // The +1 keeps the step above zero for texts shorter than 40 bytes. For example, a
        // 4000-byte text gives a step of 101 and lengths 0, 101, 202 and so on. The full length
        // itself is never tried.
        const size_t step = text.size() / 40 + 1;
        for (size_t length = 0; length < text.size(); length += step)
            OpenAndClose(name, text.substr(0, length));
    }
    // The counter is reset so that only the half-level load below is counted.
    gLoadErrors = 0;
    OpenAndClose("castle.lvx", fixtures_[0].second.substr(0, fixtures_[0].second.size() / 2));
    EXPECT_GT(gLoadErrors, 0) << "half a level source names objects it no longer holds";
    // Here the level text is whole and only the side file is cut, every 7 bytes, so each of these
    // loads must still open.
    for (size_t length = 0; length < castleSide_.size(); length += 7)
        EXPECT_TRUE(OpenAndClose("castle.lvx", fixtures_[0].second, castleSide_.substr(0, length)));
}

TEST_F(HostileLevelsTest, HugeCountsAreNotBelieved) {
    const std::string body = map_test::Lines({"object 0 {", "\t(0 0 0) (0 0 0) (1 1 1)", "\tobject 1", "}"});
    // The headers claim two billion objects, a count beyond int and a negative count. Only the
    // open result matters, and it is not checked.
    for (const char* header : {"objects 2000000000", "objects 99999999999999", "objects -5"}) {
        gLoadErrors = 0;
        OpenAndClose("huge.lvx", map_test::Lines({"// LVX2", "blocks 0", "entities 0", header}) + body);
    }
    for (const char* count : {"vertices 2147483647", "faces 100000000", "vertices -1"}) {
        gLoadErrors = 0;
        // Each absurd vertex or face count inside an otherwise valid block must still open the
        // level and raise exactly one load-error box.
        EXPECT_TRUE(OpenAndClose(
            "block.lvx", map_test::Lines({"// LVX2", "blocks 1", "entities 0", "objects 1", "block 0 {",
                                          std::string("\t") + count, "\tfaces 6", "}", "object 0 {",
                                          "\t(0 0 0) (0 0 0) (1 1 1)", "\tblock 0", "}"})));
        EXPECT_EQ(gLoadErrors, 1) << count;
    }
    // Side-file counts: a panel count, an object count and view slots.
    std::string side =
        "texview {\r\n\t0 0 0 0 0 2147483647\r\n}\r\nobjects {\r\n\t2147483647\r\n\t0 1 1 ;\r\n}\r\n";
    side += "view {\r\n";
    // Forty identical view lines go into the view section.
    for (int i = 0; i < 40; ++i) side += "\t\"Top\":1 (0 0 0) (0 0 0) (0 0 1) 1 (0 0) (0 0)\r\n";
    side += "}\r\n";
    EXPECT_TRUE(OpenAndClose("castle.lvx", fixtures_[0].second, side));
}

// Random damage with a fixed seed: bytes changed, lines dropped, repeated
// or swapped, numbers made huge or negative, braces added.
TEST_F(HostileLevelsTest, RandomlyDamagedFilesLoadOrFailCleanly) {
    // The fixed seed gives the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(26);
    // Returns 0 when n is 0, so there is never a modulo by zero.
    const auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(random() % n); };
    const char* const inserts[] = {"{",  "}", "99999999999", "-1", "2147483648", " 0 ",  "\n", "//", "(", ")",
                                   "\"", "<", ">",           ";",  "object 0",   "e999", "nan"};
    // Takes the text by value and returns a damaged copy, leaving the fixtures untouched for later
    // rounds.
    const auto damage = [&](std::string text) {
        // Makes 1 to 6 edits. The loop stops early if an erase has emptied the text.
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = pick(text.size());
            switch (random() % 5) {
                case 0:
                    // Overwrites one byte with any of the 256 values, including zero and bytes
                    // above 127.
                    text[at] = char(random() % 256);
                    break;
                case 1:
                    text.insert(at, inserts[pick(std::size(inserts))]);
                    break;
                case 2:
                    // pick(64) removes 0 to 63 characters. erase stops at the end of the text.
                    text.erase(at, pick(64));
                    break;
                case 3: {
                    // Copies the whole line containing at, with its newline. For "ab\ncd" and at
                    // 3, rfind gives 2, so the line starts at 3 and "cd" is copied. When text[at]
                    // is itself a newline, line is at + 1 and end is at, so the copy is empty.
                    const size_t start = text.rfind('\n', at);
                    const size_t line = start == std::string::npos ? 0 : start + 1;
                    const size_t end = text.find('\n', at);
                    const std::string copy =
                        text.substr(line, end == std::string::npos ? std::string::npos : end - line + 1);
                    text.insert(pick(text.size()), copy);
                    break;
                }
                default:
                    // The cast to unsigned char keeps isdigit defined for the negative chars that
                    // case 0 can write. A digit is turned into a much larger number.
                    if (std::isdigit(static_cast<unsigned char>(text[at]))) text.insert(at, "9999999");
                    break;
            }
        }
        return text;
    };
    int opened = 0;
    // There are 40 rounds of four damaged fixtures plus one damaged side file, which makes 200
    // loads.
    for (int round = 0; round < 40; ++round) {
        for (const auto& [name, text] : fixtures_) opened += OpenAndClose(name, damage(text)) ? 1 : 0;
        opened += OpenAndClose("castle.lvx", fixtures_[0].second, damage(castleSide_)) ? 1 : 0;
    }
    // At least one damaged file must still open, so the loads are not all refused.
    EXPECT_GT(opened, 0);
}

}  // namespace
