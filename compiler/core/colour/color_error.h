#pragma once
// The error record of the colour-table stage. Its readers and writers do not
// stop the stage themselves: they record what went wrong with the file's
// name and return false, and the stage prints the record once and fails.
#include <string>

// Texts of the records (each followed by " :  " and the file's name).
inline constexpr const char* kColorCannotOpen = " could not open file";
inline constexpr const char* kColorCannotRead = " E004 - could not read file";
inline constexpr const char* kColorBadPalette = " not valid palette file";
inline constexpr const char* kColorBadColormap = " not valid colormap file";
inline constexpr const char* kColorBadMixtab = " not valid mixtab file";
inline constexpr const char* kColorBadImage = " not valid image file";
inline constexpr const char* kColorNot256 = " the image is not 256 color";
inline constexpr const char* kColorCannotCreate = " could not create file";

// Stores message + " :  " + fileName and marks the record as set.
void SetColorError(const char* message, const std::string& fileName);
// Whether an error has been recorded (since the last ClearColorError).
bool ColorErrorSet();
// The recorded text; empty when none is set.
const std::string& ColorErrorText();
// Logs "\n\nFatal error ->  ", the recorded text and "\n" on the error
// channel.
void PrintColorError();
// Forgets the record (start of a stage run; tests).
void ClearColorError();
