#pragma once
// The check boxes of the Build and Run Level dialogs that stand for words of
// the engine options: a box is checked while the text holds its token
// ("-n3d") or its key and value ("-d hires"), and clicking it adds or removes
// them. The text is kept in lower case.

#include <string>

struct EngineOptionBox {
    int controlId;
    const char* key;    // the token, or the key of a pair
    const char* value;  // the pair's value; null for a token
};

inline constexpr EngineOptionBox kNoD3DBox{1066, "-n3d", nullptr};
inline constexpr EngineOptionBox kHighResBox{1072, "-d", "hires"};
inline constexpr EngineOptionBox kWindowBox{1069, "-wnd", nullptr};

// 1 when the options hold the box's token or pair, else 0.
int EngineOptionChecked(const std::string& options, const EngineOptionBox& box);

// Adds (checked) or removes the box's words; true when the text changed.
bool SetEngineOption(std::string& options, const EngineOptionBox& box, int checked);

// The text with its ASCII letters in lower case.
std::string LowerCaseOptions(std::string text);

// Stores an option text into a settings field: blanks at both ends trimmed,
// at most 127 characters kept.
void StoreOptionText(char (&field)[128], const std::string& text);
