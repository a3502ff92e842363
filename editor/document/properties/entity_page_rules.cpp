/*
 * Holds the entity property pages' rules apart from their windows. These cover the model and
 * action flag words built from their boxes and the check of a typed entity file name. They also
 * cover the skill and flag box labels taken from a script action, and whether the upper skill
 * boxes are enabled.
 */
#include "editor/document/properties/entity_page_rules.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "editor/document/resources/resource_entry.h"
#include "editor/document/resources/script_action.h"
#include "editor/document/string_ids.h"
#include "editor/document/string_table.h"
#include "editor/document/ziv_messages.h"
#include "level/entities/model_entity.h"

uint32_t ModelFlagsFromBoxes(uint32_t word, uint32_t checked) {
    // Bits inside kModelPageFlagsMask come from checked; all other bits come from word.
    return (word & ~kModelPageFlagsMask) | (checked & kModelPageFlagsMask);
}

uint32_t ActionFlagsFromBoxes(uint32_t word, uint32_t checkedBoxes) {
    // The opposite split: bits inside kModelPageFlagsMask are kept from word, and every other bit
    // comes only from checkedBoxes within kActionFlagsMask.
    return (word & kModelPageFlagsMask) | (checkedBoxes & kActionFlagsMask);
}

std::string CheckEntityFileName(const char* path, size_t limit) {
    // A null or empty path gives an empty string, meaning no complaint, and so does a valid name.
    if (!path || !*path) return {};
    CResourceEntry entry(path);
    const char* bare = entry.GetFileName();
    if (!bare) bare = path;
    // The page's own limit is told first: the kind's rule would refuse the
    // same name without saying why.
    if (std::strlen(bare) > limit) {
        const char* format = FindStringText(kStrNameTooBig);
        // The first snprintf, given a null buffer, only measures the message; the second writes it
        // into a string of that length.
        const int size = std::snprintf(nullptr, 0, format, bare, int(limit));
        std::string text(size_t(size > 0 ? size : 0), '\0');
        std::snprintf(text.data(), text.size() + 1, format, bare, int(limit));
        return text;
    }
    if (!entry.IsValidName()) return FormatMessageText(FindStringText(kStrInvalidName), bare);
    return {};
}

ActionLabels ActionLabelsFor(const CScriptAction* action) {
    ActionLabels labels;
    const bool namesSkills = action && action->SkillNameCount() > 0;
    const bool namesFlags = action && action->FlagNameCount() > 0;
    // Twenty skill labels, numbered 1 to 20. A number the action has no name for falls back to
    // SKILL plus the number, for example SKILL7.
    for (int n = 1; n <= 20; ++n) {
        std::string name;
        if (namesSkills && action->FindSkillName(n, &name))
            labels.skills[n - 1] = name;
        else
            labels.skills[n - 1] = "SKILL" + std::to_string(n);
    }
    for (int n = 1; n <= kActionFlagCount; ++n) {
        std::string name;
        if (namesFlags && action->FindFlagName(n, &name))
            labels.flags[n - 1] = name;
        else
            labels.flags[n - 1] = "Flag" + std::to_string(n);
    }
    // These flags tell the page that no names came from the action; with a null action both are
    // true.
    labels.skillsDefault = !namesSkills;
    labels.flagsDefault = !namesFlags;
    return labels;
}

bool UpperSkillsEnabled(const CModelEntity& model) {
    const char* action = model.GetAction();
    // An action counts when it is set, non-empty and not "ndef" in any case. Without one, an
    // albedo that is exactly anything other than 50 also enables the boxes.
    const bool hasAction = action && *action && strcasecmp(action, "ndef") != 0;
    return hasAction || model.albedo != 50.0f;
}
