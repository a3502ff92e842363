// The command sets bound over a document's life, which records do nothing
// or are never enabled, and the enable state of all 131 slots in the
// typical situations of a level.

#include "editor/document/commands/command_sets.h"

#include <set>
#include <string>

#include "tests/editor/document/commands/catalogue_fixture.h"

namespace {

using catalogue_test::CatalogueTest;

// Columns: no level, empty selection, one block (A), several objects (A and
// B), an entity (L), a group (G).
enum Situation { kNoLevel, kNothing, kBlock, kSeveral, kEntity, kGroup, kSituations };

constexpr const char* kAlways = "111111";
constexpr const char* kLevel = "011111";  // "document"
constexpr const char* kNever = "000000";
constexpr const char* kTarget = "001111";  // target rule
constexpr const char* kBlockOnly = "001000";
constexpr const char* kGroupOnly = "000001";

struct Row {
    int first;
    int last;
    const char* states;
};

// Without a texture browser, renderer, 3-D view, tutorial page, undo step
// or clipboard contents: those commands stay disabled.
const Row kMatrix[] =
    {
        {0, 0, kNever},       {1, 2, kAlways},        {3, 6, kLevel},
        {7, 9, kNever},       {10, 10, kLevel},       {11, 12, kNever},
        {13, 14, kTarget},    {15, 15, kNever},       {16, 17, kTarget},
        {18, 19, kLevel},     {20, 20, kTarget},      {21, 22, kBlockOnly},
        {23, 23, kLevel},     {24, 27, kNever},       {28, 28, kLevel},
        {29, 29, kTarget},    {30, 32, kNever},       {33, 33, kLevel},
        {34, 34, "011111"},    // move rule: everything moves
        {35, 36, "011101"},    // rotate and scale: not a light
        {37, 39, kBlockOnly},  // vertex rule
        {40, 40, kLevel},     {41, 42, kNever},       {43, 44, kLevel},
        {45, 45, kNever},  // no active 3-D view
        {46, 57, kLevel},     {58, 59, kNever},       {60, 60, kLevel},
        {61, 61, "001011"},                      // a properties object: the single selection's
        {62, 62, "001011"},                      // Add To Group: a single selection
        {63, 63, "000100"},                      // Finish: two members
        {64, 64, kGroupOnly}, {65, 65, kNever},  // the scope is the root
        {66, 66, kGroupOnly}, {67, 67, kNever},       {68, 72, kLevel},
        {73, 75, kNever},     {76, 98, kLevel},       {99, 99, kNever},
        {100, 107, kLevel},   {108, 111, kNever},     {112, 113, kLevel},
        {114, 114, kNever},   {115, 115, kGroupOnly}, {116, 119, kNever},
        {120, 130, kLevel},
};

class CommandSetsTest : public CatalogueTest {
protected:
    void Enter(Situation situation) {
        if (situation == kNoLevel) return;
        if (!doc) OpenLevel();
        doc->SetPropertiesObject(nullptr);
        doc->ClearSelection();
        switch (situation) {
            case kBlock:
                doc->Select(a);
                break;
            case kSeveral:
                doc->SelectObjects({a, b});
                break;
            case kEntity:
                doc->Select(l);
                break;
            case kGroup:
                doc->Select(g);
                break;
            default:
                break;
        }
    }
};

TEST_F(CommandSetsTest, TheEnableMatrixOverEverySlot) {
    std::string expected[kCommandCount];
    for (const Row& row : kMatrix)
        for (int i = row.first; i <= row.last; ++i) expected[i] = row.states;
    for (int i = 0; i < kCommandCount; ++i) ASSERT_EQ(expected[i].size(), 6u) << "slot " << i << " missing";
    for (int s = kNoLevel; s < kSituations; ++s) {
        Enter(Situation(s));
        for (int i = 0; i < kCommandCount; ++i)
            EXPECT_EQ(Query(i), expected[i][size_t(s)] - '0') << "slot " << i << ", situation " << s;
    }
}

TEST_F(CommandSetsTest, TheSetsAndTheirBindingOverADocumentsLife) {
    // No level: the fixed records and Tutorial.
    for (int i = 0; i < kCommandCount; ++i) {
        const bool live = i == 1 || i == 2 || i == 3 || i == 99;
        EXPECT_EQ(CommandTable[size_t(i)] != &NullCommand, live) << i;
    }
    OpenLevel();
    const std::set<int> unbound = {0, 12, 24, 25, 26, 27, 30, 31, 32, 41, 42, 73, 74, 75};
    for (int i = 0; i < kCommandCount; ++i) {
        EXPECT_EQ(CommandTable[size_t(i)] == &NullCommand, unbound.count(i) == 1) << i;
        if (!unbound.count(i)) {
            EXPECT_EQ(CommandTable[size_t(i)]->index, i);
        }
    }
    EXPECT_EQ(CommandTable[99], &BaseCommandSet[0]) << "Tutorial stays bound";
    doc->OnCloseDocument();
    doc = nullptr;
    for (int i = 4; i < kCommandCount; ++i) EXPECT_EQ(CommandTable[size_t(i)] != &NullCommand, i == 99) << i;
}

TEST_F(CommandSetsTest, ExactlyThePartsRecordsDoNothingOrAreNeverEnabled) {
    std::set<int> doNothing, never;
    for (EditorCommand* record = FullCommandSet; record->index < kCommandEndIndex; ++record) {
        if (record->execute == &CommandDoNothing) doNothing.insert(record->index);
        if (record->query == &CommandNeverEnabled) never.insert(record->index);
        EXPECT_EQ(record->onInstall, &CommandInstallNothing) << record->index;
        EXPECT_EQ(record->reserved, 0);
    }
    EXPECT_EQ(doNothing, (std::set<int>{7, 8, 9, 19, 54, 55, 56, 57, 58, 59, 69, 98, 100, 101}));
    EXPECT_EQ(never, (std::set<int>{7, 8, 9, 58, 59}));

    // Executing them leaves the level, the selection and the undo list.
    OpenLevel();
    doc->Select(a);
    for (int index : doNothing) ExecuteCommand(index);
    EXPECT_EQ(Tree(), "A B G(C) L");
    EXPECT_EQ(gLevelState.currentObject, a);
    EXPECT_EQ(CanUndo(), 0);
    EXPECT_EQ(doc->IsModified(), 0);
}

TEST_F(CommandSetsTest, FixedParametersAndStartingChecks) {
    const std::pair<int, intptr_t> fixed[] = {
        {34, 1},       {35, 2},       {36, 3},       {37, 4},  {38, 5},  {39, 6},  {49, 0x80400},
        {50, 0x80200}, {51, 0x84000}, {53, 0x81000}, {120, 3}, {121, 4}, {122, 2}, {123, 1},
        {124, 1},      {125, 2},      {126, 3},      {127, 4}, {128, 6}, {129, 5}};
    OpenLevel();
    for (const auto& [index, parameter] : fixed) EXPECT_EQ(CommandTable[size_t(index)]->parameter, parameter);
    EXPECT_EQ(CommandTable[94]->checked, 1) << "Lock Views starts on";
    EXPECT_EQ(CommandTable[95]->checked, 0);
}

}  // namespace
