/*
 * Builds the default shortcut table from kDefaults and offers lookup and key assignment over it.
 * Each default record becomes a ShortcutEntry that points at its CommandTable slot, with key and
 * defaultKey equal and appliedKey 0. The same builder fills the global table both at constant
 * initialisation and in InitDefaultShortcuts, so calling that later drops every key that was
 * assigned. SetShortcutKey walks the table in order, so an entry's position decides which entry
 * keeps a key that two ask for.
 */
#include "editor/document/commands/shortcut_table.h"

namespace {

struct DefaultShortcut {
    int32_t command;
    int32_t key;
    int32_t flags;
};

// Short names that keep the rows of kDefaults narrow.
constexpr int32_t P = kShortcutPost;
constexpr int32_t RU = kShortcutRepeat | kShortcutRelease;

// Table order, default keys and flags. Cut (13) has an entry without a key:
// the frame's accelerators send its command id instead.
constexpr DefaultShortcut kDefaults[kDefaultShortcutCount] = {
    {4, 0, P},        {5, 0, P},          {6, 0, P},        {7, 0, P},        {8, 0, P},
    {9, 0, P},        {11, 0x1005A, 0},   {13, 0, 0},       {14, 0x10043, 0}, {15, 0x2002D, 0},
    {16, 0x2E, 0},    {17, 0x10044, 0},   {18, 0x2D, 0},    {20, 0, 0},       {21, 0, 0},
    {22, 0, 0},       {23, 0, P},         {130, 0, 0},      {29, 0, 0},       {33, 0, 0},
    {34, 0, 0},       {35, 0, 0},         {36, 0, 0},       {37, 0, 0},       {38, 0, 0},
    {39, 0, 0},       {40, 0, 0},         {102, 0, 0},      {43, 0, 0},       {44, 0, 0},
    {45, 0, 0},       {46, 0, 0},         {47, 0, 0},       {48, 0, 0},       {49, 0, 0},
    {50, 0, 0},       {51, 0, 0},         {58, 0, P},       {59, 0, P},       {60, 0, P},
    {61, 0, P},       {62, 0x47, 0},      {63, 0x10047, 0}, {64, 0x40047, 0}, {65, 0x10021, 0},
    {66, 0x10022, 0}, {67, 0, 0},         {68, 0, 0},       {70, 0, P},       {71, 0, P},
    {76, 0, 0},       {84, 0x74, 0},      {85, 0x75, 0},    {86, 0x76, 0},    {93, 0x24, 0},
    {94, 0x10054, 0}, {95, 0, 0},         {96, 0x6D, RU},   {97, 0x6B, RU},   {98, 0, P},
    {99, 0, P},       {120, 0x26, RU},    {121, 0x28, RU},  {122, 0x27, RU},  {123, 0x25, RU},
    {124, 0x5A, RU},  {125, 0x4005A, RU}, {126, 0x68, RU},  {127, 0x62, RU},  {128, 0x66, RU},
    {129, 0x64, RU},
};

constexpr ShortcutEntry MakeEntry(const DefaultShortcut& d) {
    ShortcutEntry entry;
    // The entry keeps the address of the slot, so Command() returns whatever command sits in the
    // slot when it is called.
    entry.slot = &CommandTable[d.command];
    entry.commandIndex = d.command;
    entry.key = d.key;
    entry.appliedKey = 0;
    entry.defaultKey = d.key;
    entry.flags = d.flags;
    // -1: nothing is stored into the command's parameter before execute.
    entry.argument = -1;
    return entry;
}

constexpr std::array<ShortcutEntry, kDefaultShortcutCount> DefaultTable() {
    // Zero-initialised first, as a constexpr function needs every element set before it is read.
    std::array<ShortcutEntry, kDefaultShortcutCount> table{};
    for (int i = 0; i < kDefaultShortcutCount; ++i) table[i] = MakeEntry(kDefaults[i]);
    return table;
}

}  // namespace

// Filled before any code runs, so the settings loader can apply stored keys.
constinit std::array<ShortcutEntry, kDefaultShortcutCount> gShortcutTable = DefaultTable();
int gShortcutCount = kDefaultShortcutCount;

void InitDefaultShortcuts() {
    // The count is reset as well, so all 71 entries are in use again.
    gShortcutTable = DefaultTable();
    gShortcutCount = kDefaultShortcutCount;
}

// Linear search that returns the first entry with the index.
ShortcutEntry* FindShortcutByCommand(int commandIndex) {
    for (int i = 0; i < gShortcutCount; ++i)
        if (gShortcutTable[i].commandIndex == commandIndex) return &gShortcutTable[i];
    return nullptr;
}

int SetShortcutKey(int32_t key, int commandIndex, ShortcutEntry* table, int count) {
    ShortcutEntry* found = nullptr;
    // Only entries before the command's entry are compared; a later entry with the same key keeps
    // it, so two entries can share a key. With the defaults, giving 0x1005A to command 14 stops at
    // command 11's entry and returns 0, and clearing a key (0) is refused because the first entry
    // has key 0.
    for (int i = 0; i < count; ++i) {
        if (table[i].commandIndex == commandIndex) {
            found = &table[i];
            break;
        }
        // An earlier entry holding the key keeps it.
        if (table[i].key == key) return 0;
    }
    if (!found || (found->flags & kShortcutFixed) || found->key == key) return 0;
    found->key = key;
    // appliedKey moves with the key, so a later undo on the Key page returns to this key.
    found->appliedKey = key;
    return 1;
}
