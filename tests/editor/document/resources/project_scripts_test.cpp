/*
 * Tests for the project script scanner. ScriptHost stands in for the editor: it records tree
 * rebuilds, modified marks, status texts, messages and button questions, and it answers questions
 * with a value the test sets. The fixture packs scripts into a project archive in the work folder.
 * SetMainScript or ScanScript then reads from a script and follows its INCLUDEs. The scan collects
 * actions with their source spans and skill and flag names, and adds every mentioned file to the
 * CResourceList with a definition and references. Further tests cover include cycles, repeated
 * includes, overlong lines, scan mask bits, level naming, CScriptAction name tidying and
 * PrepareScriptLine's comment handling.
 */
#include "editor/document/resources/project_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "editor/document/resources/script_lines.h"
#include "editor/document/string_ids.h"
#include "platform/os/case_lookup.h"
#include "tests/editor/document/resources/resource_fixture.h"

namespace {

using resource_test::ResourceTest;

// MessageBoxId always returns 1. ButtonMessageBox returns answer, which the long-line test changes
// to choose whether an overlong file is scanned.
class ScriptHost : public IResourceHost {
public:
    const char* LevelPath() const override { return level.c_str(); }
    void BuildProjectTree(bool redraw) override { trees.push_back(redraw); }
    void SetModified() override { ++modified; }
    void SetStatusText(int pane, const char* text) override {
        status.push_back(std::to_string(pane) + ":" + text);
    }
    int MessageBoxId(int id, const char* argument) override {
        messages.push_back(std::to_string(id) + ":" + argument);
        return 1;
    }
    int ButtonMessageBox(const std::string& text, int first, int second) override {
        questions.push_back(text + "|" + std::to_string(first) + "|" + std::to_string(second));
        return answer;
    }

    std::string level;
    int answer = kStrOk;
    int modified = 0;
    std::vector<bool> trees;
    std::vector<std::string> status, messages, questions;
};

// Each line tests one scanner rule. Examples: an INCLUDE split over two lines; a DEFINE without
// ';' that never counts; a block comment hiding an ACTION and a model name; '#' cutting the rest
// of its line; a second DEFINE _jump that changes the name only for later actions; and a second
// ACTION walk.
const char kMain[] =
    "// The game's main script\n"
    "INCLUDE <lib.skr>;\n"
    "INCLUDE\n"
    "   <cycle_a.skr> ;\n"
    "INCLUDE <missing.skr>;\n"
    "DEFINE _jump, skill3;\n"
    "DEFINE _fly = flag5;\n"
    "DEFINE _swim, skill200;\n"
    "DEFINE _nothing skill1\n"
    "ACTION walk {\n"
    "   // uses _jump, _swim\n"
    "   if (x) { y; }\n"
    "   model = <walker.mdl>;\n"
    "}\n"
    "ACTION Zap\n"
    "{\n"
    "  // Uses _fly _unknown _nothing\n"
    "}\n"
    "ACTION apple {\n"
    "   x = 1;\n"
    "i = 2;\n"
    "}\n"
    "ACTION beta {\n"
    "   q;\n"
    "\tif (z) {\n"
    "   w;\n"
    "}\n"
    "}\n"
    "act = 3;\n"
    "x = a < b and c > d; y = <MyLevel.lvx>;\n"
    "DEFINE _dash, skill1; /* a comment starts\n"
    "ACTION not_an_action {\n"
    "}\n"
    "// <inside.mdl> still inside\n"
    "   still hidden */ DEFINE _duck, flag2;\n"
    "ACTION move {\n"
    "  // note // uses _dash, _duck\n"
    "}\n"
    "ACTION hashed # ACTION not_this <hashed.mdl>\n"
    "{\n"
    "}\n"
    "DEFINE _jump, skill7;\n"
    "ACTION late {\n"
    "  // uses _jump\n"
    "}\n"
    "ACTION walk {\n"
    "}\n"
    "BIND <town.lvx>;\n"
    "LEVEL \"castle.lvx\";\n"
    "PATH \"C:\\game\\models\";\n"
    "PATH sounds ;\n"
    "PATH \"unclosed;\n"
    "STRING s = \"<said.skr>\";\n"
    "RESOURCE <res.pcx>;\n";

// The include of rizodo.skr leads back to the main script. lib2.skr, written without angle
// brackets, is never added as a resource.
const char kLib[] =
    "ACTION lib_action { }\n"
    "INCLUDE <rizodo.skr>;\n"
    "INCLUDE lib2.skr;\n";

// Only names in the model and sound blocks are taken. The level and light blocks' names, the
// commented name and the bracketed name with blanks are not listed.
const char kTown[] =
    "level 0 {\n"
    "  <level.pcx>\n"
    "}\n"
    "model 3 {\n"
    "  <tree.mdl>\n"
    "  // <commented.mdl>\n"
    "  file <Tree2.mdl> more\n"
    "}\n"
    "light 2 {\n"
    "  <notme.mdl>\n"
    "}\n"
    "sound 1 {\n"
    "  <bird.wav>\n"
    "  < bad name.wav >\n"
    "}\n";

// Gives the 1-based line of the first occurrence of piece: one plus the newlines before it. A
// piece on the third line has two newlines before it, giving 3. The piece must occur in the text.
int LineOf(const std::string& text, const std::string& piece) {
    const size_t at = text.find(piece);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

class ProjectScriptsTest : public ResourceTest {
protected:
    // The host's level path is set and town.lvx is written into the work folder before start-up.
    // Pack then adds rizodo.kva as the single project archive.
    void SetUp() override {
        ResourceTest::SetUp();
        host.level = At("work/mylevel.lvx");
        PackDataArchive({{"a.txt", "a"}});
        Write("work/town.lvx", kTown);
        ASSERT_TRUE(StartUp());
    }
    void Pack(const std::vector<std::pair<std::string, std::string>>& files) {
        resource_test::PackArchive(At("work/rizodo.kva"), files, true);
        OpenProjectArchives("rizodo.kva");
        ASSERT_EQ(ProjectArchiveCount(), 1);
    }
    std::vector<std::string> ActionNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < scripts.ActionCount(); ++i) names.push_back(scripts.GetAction(i)->GetName());
        return names;
    }
    std::vector<std::string> ResourceNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->GetFileName());
        return names;
    }

    // Members are constructed in declaration order. host is built before list takes its address,
    // and list before scripts takes it.
    ScriptHost host;
    CResourceList list{&host};
    CProjectScripts scripts{list};
};

TEST_F(ProjectScriptsTest, TheScriptSetGivesSortedActionsResourcesAndSkillNames) {
    Pack({{"rizodo.skr", kMain},
          {"lib.skr", kLib},
          {"cycle_a.skr", "INCLUDE <cycle_b.skr>;\nACTION in_a {}\n"},
          {"cycle_b.skr", "INCLUDE <cycle_a.skr>;\nACTION in_b {}\n"},
          {"castle.lvx", "model 1 {\n<castle_gate.mdl>\n}\n"}});
    // A name absent from the archive still returns 1 but leaves no main script.
    EXPECT_EQ(scripts.SetMainScript("other.skr", true), 1);
    EXPECT_EQ(scripts.GetMainScript(), nullptr);
    // A path with backslashes and upper case is reduced to the lower-case file name.
    EXPECT_EQ(scripts.SetMainScript("Scripts\\RIZODO.SKR", true), 1);
    EXPECT_STREQ(scripts.GetMainScriptName(), "rizodo.skr");
    EXPECT_EQ(scripts.SetMainScript("rizodo.skr", true), 1);  // once only
    // The one tree rebuild was requested with redraw false.
    EXPECT_EQ(host.trees, std::vector<bool>{false});
    EXPECT_EQ(host.modified, 1);

    // Sorted without regard to case, so "Zap" follows "walk". Both walk actions are kept. Actions
    // of the two cycle files appear once each, and the commented-out action is absent.
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"apple", "beta", "hashed", "in_a", "in_b", "late",
                                                       "lib_action", "move", "walk", "walk", "Zap"}));
    // Only the include that finds no file gives a message. The include cycles back to cycle_a and
    // to the main script give none.
    EXPECT_EQ(host.messages, std::vector<std::string>{"61344:missing.skr"});

    // Skill and flag names from the definitions the "uses" comments name, as
    // they stood when the action was met.
    std::string name;
    CScriptAction* walk = scripts.FindAction("WALK");
    ASSERT_NE(walk, nullptr);
    EXPECT_TRUE(walk->FindSkillName(3, &name));
    // "_jump" becomes "Jump": leading underscores are dropped and the first letter is raised, as
    // the ScriptAction test shows with "__SPEED".
    EXPECT_EQ(name, "Jump");
    EXPECT_EQ(walk->SkillNameCount(), 1);  // skill200 is out of range
    CScriptAction* zap = scripts.FindAction("zap");
    EXPECT_TRUE(zap->FindFlagName(5, &name));
    EXPECT_EQ(name, "Fly");
    EXPECT_EQ(zap->FlagNameCount(), 1);
    EXPECT_EQ(zap->SkillNameCount(), 0);  // "_nothing" was never defined (no ';')
    CScriptAction* late = scripts.FindAction("late");
    // late is met after "DEFINE _jump, skill7", so skill 7 has the name and skill 3 no longer
    // does.
    EXPECT_TRUE(late->FindSkillName(7, &name));
    EXPECT_FALSE(late->FindSkillName(3, &name));
    CScriptAction* move = scripts.FindAction("move");
    // The uses comment is found after an earlier "//" on the same line. The two definitions are
    // taken from before and after the block comment.
    EXPECT_TRUE(move->FindSkillName(1, &name));
    EXPECT_EQ(name, "Dash");
    EXPECT_TRUE(move->FindFlagName(2, &name));
    EXPECT_EQ(name, "Duck");
    EXPECT_TRUE(scripts.Definitions().empty());  // forgotten after the scan

    // Where each action's text lies: whole lines, up to the line after the
    // body or to a line starting a statement ("i" is short for INCLUDE; "if"
    // is nothing).
    const std::string main = kMain;
    // Formats an action's span as path@offset+length, with "none" when it has no file.
    auto source = [](const CScriptAction* action) {
        long offset = 0, length = 0;
        const fname_t* file = action->GetSource(&offset, &length);
        return std::string(file ? file->GetFullPath() : "none") + "@" + std::to_string(offset) + "+" +
               std::to_string(length);
    };
    // Expected span: the offset of from in kMain, and the length up to where to starts.
    auto span = [&main](const std::string& from, const std::string& to) {
        const size_t start = main.find(from);
        return "rizodo.skr@" + std::to_string(start) + "+" + std::to_string(main.find(to, start) - start);
    };
    EXPECT_EQ(source(scripts.FindAction("apple")), span("ACTION apple", "i = 2;"));
    EXPECT_EQ(source(scripts.FindAction("beta")), span("ACTION beta", "act = 3;"));
    EXPECT_EQ(source(walk), span("ACTION walk", "ACTION Zap"));
    // The '#' on hashed's header line does not end its span; the span runs to the DEFINE line
    // after its body.
    EXPECT_EQ(source(scripts.FindAction("hashed")), span("ACTION hashed", "DEFINE _jump, skill7"));
    // "ACTION lib_action { }" is 21 bytes plus its newline, giving offset 0 and length 22.
    EXPECT_EQ(source(scripts.FindAction("lib_action")), "lib.skr@0+22");

    // The files the scripts and the bound levels mention, by kind.
    EXPECT_EQ(ResourceNames(),
              (std::vector<std::string>{"rizodo.skr", "lib.skr", "cycle_a.skr", "cycle_b.skr", "missing.skr",
                                        "said.skr", "town.lvx", "res.pcx", "walker.mdl", "tree.mdl",
                                        "Tree2.mdl", "castle_gate.mdl", "bird.wav"}));
    // Written without angle brackets, so the INCLUDE in kLib adds no resource.
    EXPECT_EQ(list.FindResource("lib2.skr"), nullptr);
    CResourceEntry* walker = list.FindResource("walker.mdl");
    const int walkerLine = LineOf(main, "<walker.mdl>");
    EXPECT_EQ(std::string(walker->GetDefinition()), "rizodo.skr, line " + std::to_string(walkerLine));
    ASSERT_EQ(walker->References().size(), 1u);
    EXPECT_EQ(walker->References()[0].entryId, scripts.GetMainScript()->id);
    EXPECT_EQ(walker->References()[0].line, walkerLine);
    CResourceEntry* tree = list.FindResource("tree.mdl");
    // The definition of a level's model names the level by its full lower-cased path and the line
    // in kTown, 5. The reference line is the BIND line of the main script.
    EXPECT_EQ(std::string(tree->GetDefinition()), plat::AsciiLower(At("work/town.lvx")) + ", line 5");
    EXPECT_EQ(tree->References()[0].line, LineOf(main, "BIND"));
    EXPECT_EQ(std::string(list.FindResource("castle_gate.mdl")->GetDefinition()), "castle.lvx, line 2");
    // lib.skr: mentioned once on its INCLUDE line; the main script also by lib.skr's cycle.
    EXPECT_EQ(list.FindResource("lib.skr")->refCount, 1);
    EXPECT_EQ(scripts.GetMainScript()->refCount, 2);
    // Quotes are removed, backslashes kept and a blank before ';' dropped. The PATH with an
    // unclosed quote gives nothing.
    EXPECT_EQ(scripts.ScriptPaths(), (std::vector<std::string>{"C:\\game\\models", "sounds"}));
    // The last status is the main script's loading text, shown again once its includes are done.
    EXPECT_EQ(host.status.back(), "61384:Loading... rizodo.skr");
}

TEST_F(ProjectScriptsTest, AnIncludeCycleEnds) {
    Pack({{"rizodo.skr", "INCLUDE <a.skr>;\nACTION main_action {}\n"},
          {"a.skr", "INCLUDE <b.skr>;\nACTION in_a {}\nINCLUDE <a.skr>;\n"},
          {"b.skr", "INCLUDE <rizodo.skr>;\nINCLUDE <a.skr>;\nACTION in_b {}\n"}});
    EXPECT_EQ(scripts.SetMainScript("rizodo.skr", true), 1);
    // Each action is listed once, although a.skr includes itself and b.skr includes both the main
    // script and a.skr.
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"in_a", "in_b", "main_action"}));
    // The status shows the including file again after each include.
    // The status shows the including file again after each include, read
    // or not.
    const std::string main = "61384:Loading... rizodo.skr", a = "61384:Loading... a.skr",
                      b = "61384:Loading... b.skr";
    // Trace: main; a for its include; b for a's include; b twice more after b's refused includes
    // of rizodo.skr and a.skr; a after b returns; a again after a's refused self-include; main at
    // the end. That is eight entries.
    EXPECT_EQ(host.status, (std::vector<std::string>{main, a, b, b, b, a, a, main}));
}

TEST_F(ProjectScriptsTest, AnIncludeThatIsNoCycleIsReadEachTime) {
    Pack({{"twice.skr", "INCLUDE <c.skr>;\nINCLUDE <c.skr>;\n"},
          {"c.skr", "ACTION c {}\n"},
          {"slashes.skr", "/* a comment\n// closed on a line of slashes */ ACTION d {}\n"}});
    // c.skr is included twice without forming a cycle, so it is read twice. That gives two actions
    // named c and a refCount of 2.
    EXPECT_EQ(scripts.ScanScript(list.AddResource("twice.skr"), kScanAll), 1);
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"c", "c"}));
    EXPECT_EQ(list.FindResource("c.skr")->refCount, 2);
    EXPECT_EQ(scripts.ScanScript(list.AddResource("slashes.skr"), kScanAll), 1);
    EXPECT_NE(scripts.FindAction("d"), nullptr);
}

TEST_F(ProjectScriptsTest, LongLinesAreCutOrTheFileSkipped) {
    // "x = \"" is 5 bytes and 1100 y's follow, so both <far.mdl> and <near.mdl> start past the
    // 1024-byte cut.
    const std::string longLine = "x = \"" + std::string(1100, 'y') + "<far.mdl>\"; <near.mdl>\n";
    const std::string text = "ACTION before {}\n" + longLine + "ACTION after {}\n" + std::string(1500, 'z');
    Pack({{"rizodo.skr", text}});
    host.answer = kStrOk;
    EXPECT_EQ(scripts.SetMainScript("rizodo.skr", true), 1);
    // Only one question is recorded, although the trailing run of 1500 z's is also longer than
    // 1024 bytes.
    EXPECT_EQ(host.questions,
              std::vector<std::string>{"rizodo.skr\nLine too big (max 1024 bytes)|61373|61355"});
    EXPECT_EQ(ActionNames(), (std::vector<std::string>{"after", "before"}));
    EXPECT_EQ(list.FindResource("far.mdl"), nullptr);  // beyond the cut
    EXPECT_EQ(list.FindResource("near.mdl"), nullptr);

    host.answer = kStrCancel;
    // Cancel skips the file and returns 0. The two actions from the earlier scan stay.
    EXPECT_EQ(scripts.ScanScript(scripts.GetMainScript(), kScanAll), 0);
    EXPECT_EQ(scripts.ActionCount(), 2);
    host.answer = 0;  // closed without a button: skipped as well
    EXPECT_EQ(scripts.ScanProject(), 0);
}

TEST_F(ProjectScriptsTest, MaskBitsSelectTheStatements) {
    Pack({{"rizodo.skr", "INCLUDE <lib.skr>;\nACTION a {}\nDEFINE _x, skill1;\n"},
          {"lib.skr", "ACTION b {}\n"}});
    CResourceEntry* main = list.AddResource("rizodo.skr");
    // With only the action bit set, actions are found but INCLUDE and DEFINE lines are ignored.
    EXPECT_EQ(scripts.ScanScript(main, kScanAction), 1);
    EXPECT_EQ(ActionNames(), std::vector<std::string>{"a"});
    EXPECT_EQ(list.FindResource("lib.skr"), nullptr);  // no file references either
    EXPECT_TRUE(scripts.Definitions().empty());
    // The second scan adds lib.skr and one definition but no action, since the action bit is not
    // set.
    EXPECT_EQ(scripts.ScanScript(main, kScanDefine | kScanFileReferences), 1);
    EXPECT_EQ(scripts.Definitions().size(), 1u);
    EXPECT_NE(list.FindResource("lib.skr"), nullptr);
    EXPECT_EQ(scripts.ActionCount(), 1);
    // Without a main script there is nothing to scan.
    EXPECT_EQ(scripts.ScanProject(), 0);
    EXPECT_EQ(scripts.ScanScript(nullptr, kScanAll), 0);
}

TEST(ScriptScanner, OnlyALevelWithANameIsNamed) {
    // Only a name whose file part is "untitled", with or without .lvx and in any case, counts as
    // unnamed, as does null. "untitled2.lvx" counts as named.
    EXPECT_TRUE(IsLevelNamed("/levels/town.lvx"));
    EXPECT_FALSE(IsLevelNamed("C:\\maps\\Untitled.lvx"));
    EXPECT_FALSE(IsLevelNamed("untitled"));
    EXPECT_TRUE(IsLevelNamed("untitled2.lvx"));
    EXPECT_FALSE(IsLevelNamed(nullptr));
}

TEST(ScriptAction, NamesAreTidiedAndFoundByIndex) {
    CScriptAction action("run");
    // A second name for skill 4 keeps the first name shown by FindSkillName but still raises the
    // count to 2. Flag 128 is not added, while flag 0 is.
    action.AddSkillName(4, "__SPEED");
    action.AddSkillName(4, "other");
    action.AddFlagName(0, "9lives");
    action.AddFlagName(128, "too_far");
    std::string name;
    EXPECT_TRUE(action.FindSkillName(4, &name));
    EXPECT_EQ(name, "Speed");
    EXPECT_EQ(action.SkillNameCount(), 2);
    EXPECT_TRUE(action.FindFlagName(0, &name));
    EXPECT_EQ(name, "9lives");
    EXPECT_EQ(action.FlagNameCount(), 1);
    EXPECT_FALSE(action.FindFlagName(1, &name));
    EXPECT_EQ(action.GetSource(nullptr, nullptr), nullptr);
}

TEST(ScriptLines, CommentsAreCutAndBlanked) {
    struct Case {
        const char* line;
        bool inComment;
        const char* out;  // null: dropped
        bool commentAfter;
    };
    const std::string blanked = "a" + std::string(9, ' ') + "c";
    const Case cases[] = {
        {"a // b", false, "a", false},
        {"a # b /* c", false, "a", false},
        {"a /* b */ c", false, blanked.c_str(), false},
        {"a /* b", false, "a", true},
        {"b */ c", true, "c", false},
        {"no end", true, nullptr, true},
        {"\tx\ty\t", false, "x y", false},
        {"/* a */ /* b */ // c", false, nullptr, false},
        {"/*/ x", false, nullptr, true},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        bool inComment = c.inComment;
        const bool kept = PrepareScriptLine(line, inComment);
        EXPECT_EQ(kept, c.out != nullptr) << c.line;
        if (kept) {
            EXPECT_EQ(line, c.out) << c.line;
        }
        EXPECT_EQ(inComment, c.commentAfter) << c.line;
    }
}

}  // namespace
