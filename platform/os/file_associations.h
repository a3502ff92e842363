#pragma once
#include <string>
#include <string_view>

namespace plat {

// The program the desktop opens files of a kind with, read (never written) from the desktop's
// shared conventions: the file type of an extension from the MIME glob lists (mime/globs2 under
// $XDG_DATA_HOME and $XDG_DATA_DIRS), the application for the type from the mimeapps.list files
// (default applications first, then added associations, minus removed ones, then the applications
// whose .desktop file declares the type), and its command from the .desktop file's Exec line.
struct AssociatedProgram {
    std::string mimeType;     // "image/x-pcx"
    std::string desktopFile;  // path of the .desktop file
    std::string program;      // full path of the program file (it exists and can be run)
    // The arguments after the program, quoted by the rules of command_line.h; "%1" stands where
    // the file goes (the file codes of the Exec line). Without a file code there is no "%1".
    std::string arguments;
    // The whole command template: the program in double quotes, a blank, the arguments.
    std::string commandTemplate;
};

// The file type of an extension (with or without the leading '.'); "" when none is known.
std::string MimeTypeForExtension(std::string_view extension);

// The program for files with the extension. False when the extension is empty, its type unknown,
// or no application for the type can be used (its .desktop file hidden, not an application,
// without an Exec line, or its program not found).
bool FindAssociatedProgram(std::string_view extension, AssociatedProgram* found);

}  // namespace plat
