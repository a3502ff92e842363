#pragma once
// What the entity pages do to entities, apart from their windows: which
// flag bits each model page owns, the file-name checks of the Choose File
// buttons, the labels a chosen action gives the skill spins and the flag
// boxes, and when the upper skills are open.

#include <cstdint>
#include <string>

class CModelEntity;
class CScriptAction;

// The render flags of the model's "properties" page (bits 8-10, 12, 15-18,
// 20-22) and the eight action flags of its "behaviour" page.
inline constexpr uint32_t kModelPageFlagsMask = 0x779700;
inline constexpr uint32_t kActionFlagsMask = 0xFF;

struct ModelFlagBox {
    int controlId;
    uint32_t bit;
    const char* caption;
};
// The eleven render-flag boxes of the "properties" page.
inline constexpr ModelFlagBox kModelFlagBoxes[] = {
    {1239, 0x100, "invisible"}, {1238, 0x200, "passable"}, {1237, 0x400, "transparent"},
    {1406, 0x1000, "Overlay"},  {1407, 0x8000, "Flare"},   {1410, 0x10000, "Nofilter"},
    {1411, 0x20000, "Unlit"},   {1240, 0x40000, "shadow"}, {1412, 0x100000, "Nofog"},
    {1408, 0x200000, "Bright"}, {1409, 0x400000, "Metal"}};
// Action flag n (0-7) is check box 1236+n; skill label n (0-19) is 1430+n.
inline constexpr int kFirstActionFlagBox = 1236;
inline constexpr int kFirstSkillLabel = 1430;
inline constexpr int kActionFlagCount = 8;

// The "properties" page's click: the eleven bits from checked, every other
// bit of word kept.
uint32_t ModelFlagsFromBoxes(uint32_t word, uint32_t checked);
// The "behaviour" page's rebuild: the word's render flags kept, the action
// flags from the eight boxes (bit n for box n), every other bit cleared.
uint32_t ActionFlagsFromBoxes(uint32_t word, uint32_t checkedBoxes);

// Bare file-name limits of the Choose File buttons, and their file kinds.
inline constexpr size_t kModelFileNameLimit = 32;
inline constexpr size_t kSoundFileNameLimit = 12;
inline constexpr int kFileKindModels = 3;
inline constexpr int kFileKindSounds = 6;
// The longest action name, model entity name, start and path name.
inline constexpr size_t kActionNameLimit = 19;
inline constexpr size_t kModelEntityNameLimit = 33;
inline constexpr size_t kEntityNameLimit = 19;

// A chosen file checked for an entity: empty when the entity may take it,
// else the message to show: string 61395 for a bare name over the limit,
// else 61424 for a name its kind refuses (a blank in it).
std::string CheckEntityFileName(const char* path, size_t limit);

// The texts of the skill labels and the flag boxes for an action (null: none
// found). A group the action names nothing for keeps its defaults "SKILLn"
// and "Flagn"; a name the action lacks within a named group is the default.
struct ActionLabels {
    std::string skills[20];
    std::string flags[kActionFlagCount];
    bool skillsDefault = true;
    bool flagsDefault = true;
};
ActionLabels ActionLabelsFor(const CScriptAction* action);

// Skills 9 to 20 take values when the model has an action (not empty, not
// "ndef") or an albedo other than 50.
bool UpperSkillsEnabled(const CModelEntity& model);
