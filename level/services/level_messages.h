#pragma once
// Ids of the editor's string-table messages that level-model operations hand
// back to their callers, which show them. The texts live in the editor's
// string table; they are repeated here so the ids can be checked against it.

struct LevelMessageText {
    int id;
    const char* text;
};

// A block edit left a face bending inwards or too little of a solid.
inline constexpr int kMsgConcaveBlock = 61368;
// An edited object failed its geometry check when it was left.
inline constexpr int kMsgCheckGeometryError = 61418;
// An edit would nest the level's groups deeper than the level can be read.
inline constexpr int kMsgNestedTooDeep = 61429;

inline constexpr LevelMessageText kLevelMessageTexts[] = {
    {kMsgConcaveBlock, "Bad manipulation. Map doesn't allow concave blocks."},
    {kMsgCheckGeometryError, "Error by check geometry"},
    {kMsgNestedTooDeep,
     "Groups can be nested only 256 deep, the level's root counted: deeper, the level could not be opened "
     "again.\nNothing was changed."},
};

// The text of a level-model message id, or null for an id not listed.
inline const char* FindLevelMessageText(int id) {
    for (const auto& entry : kLevelMessageTexts)
        if (entry.id == id) return entry.text;
    return nullptr;
}
