/*
 * Looks up the desktop's program for a file extension and fills whichever outputs are not null.
 * All outputs are emptied first, and a leading dot is added when the extension lacks one. The
 * command line takes the file in place of "%1", or as a quoted argument appended after a blank.
 */
#include "editor/document/associated_program.h"

#include "platform/os/command_line.h"
#include "platform/os/file_associations.h"

int FindAssociatedProgram(const char* extension, std::string* commandLine, const char* fileArgument,
                          std::string* program, std::string* arguments) {
    for (std::string* out : {commandLine, program, arguments})
        if (out) out->clear();
    if (!extension || !*extension) return 0;
    std::string dotted = extension[0] == '.' ? extension : std::string(".") + extension;
    // An extension longer than 256 characters, counting the dot, is cut to 256.
    dotted.resize(std::min<size_t>(dotted.size(), 256));
    plat::AssociatedProgram found;
    if (!plat::FindAssociatedProgram(dotted, &found)) return 0;
    const std::string file = fileArgument ? fileArgument : "";
    if (program) *program = found.program;
    if (arguments) {
        // Leading blanks are dropped from the arguments; a text made only of blanks gives an empty
        // string.
        const size_t start = found.arguments.find_first_not_of(' ');
        *arguments = start == std::string::npos ? std::string() : found.arguments.substr(start);
    }
    if (commandLine) {
        std::string line = found.commandTemplate;
        if (line.find("%1") != std::string::npos)
            plat::ReplaceFileArgument(&line, file);
        else
            line += ' ' + plat::QuoteArgument(file);
        *commandLine = line;
    }
    return 1;
}
