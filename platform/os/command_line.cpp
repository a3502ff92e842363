#include "platform/os/command_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/os/case_lookup.h"
#include "platform/os/path_syntax.h"

namespace plat {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Parses one argument by the general rules from *pos, which must not be at a blank or the end.
// *quoted carries the quote state at the end of the argument (used by ReplaceFileArgument).
std::string ParseArgument(std::string_view text, size_t* pos, bool* quoted) {
    std::string out;
    bool inQuote = false;
    size_t p = *pos;
    while (p < text.size()) {
        size_t slashes = 0;
        while (p < text.size() && text[p] == '\\') {
            ++slashes;
            ++p;
        }
        if (p < text.size() && text[p] == '"') {
            out.append(slashes / 2, '\\');
            if (slashes % 2 == 1) {
                out += '"';
                ++p;
            } else if (inQuote && p + 1 < text.size() && text[p + 1] == '"') {
                out += '"';  // "" inside quotes
                p += 2;
            } else {
                inQuote = !inQuote;
                ++p;
            }
            continue;
        }
        out.append(slashes, '\\');
        if (p >= text.size() || (!inQuote && IsBlank(text[p]))) break;
        out += text[p++];
    }
    *pos = p;
    if (quoted) *quoted = inQuote;
    return out;
}

void SkipBlanks(std::string_view text, size_t* pos) {
    while (*pos < text.size() && IsBlank(text[*pos])) ++*pos;
}

void SplitRest(std::string_view text, size_t pos, std::vector<std::string>* args) {
    while (true) {
        SkipBlanks(text, &pos);
        if (pos >= text.size()) break;
        args->push_back(ParseArgument(text, &pos, nullptr));
    }
}

bool NeedsQuotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

// The argument's text for inside a quoted part: backslashes before a quote or before the end
// (where the closing quote follows) doubled, quotes escaped.
std::string EscapeInsideQuotes(std::string_view argument, bool quoteFollows) {
    std::string out;
    size_t slashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            out.append(slashes * 2 + 1, '\\');
            out += '"';
        } else {
            out.append(slashes, '\\');
            out += c;
        }
        slashes = 0;
    }
    out.append(quoteFollows ? slashes * 2 : slashes, '\\');
    return out;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> args;
    size_t pos = 0;
    SkipBlanks(commandLine, &pos);
    if (pos >= commandLine.size()) return args;
    std::string program;
    if (commandLine[pos] == '"') {
        size_t end = commandLine.find('"', pos + 1);
        if (end == std::string_view::npos) end = commandLine.size();
        program = commandLine.substr(pos + 1, end - pos - 1);
        pos = end < commandLine.size() ? end + 1 : end;
    } else {
        size_t end = pos;
        while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
        program = commandLine.substr(pos, end - pos);
        pos = end;
    }
    args.push_back(std::move(program));
    SplitRest(commandLine, pos, &args);
    return args;
}

std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> args;
    SplitRest(text, 0, &args);
    return args;
}

std::string QuoteArgument(std::string_view argument) {
    if (!NeedsQuotes(argument)) return std::string(argument);
    return "\"" + EscapeInsideQuotes(argument, true) + "\"";
}

std::string BuildCommandLine(const std::vector<std::string>& arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) line += ' ';
        if (i == 0 && (NeedsQuotes(arguments[0]) || arguments[0].find('"') != std::string::npos)) {
            // The program's own rule knows no escapes: a quoted program runs to the next quote.
            line += "\"" + arguments[0] + "\"";
        } else {
            line += QuoteArgument(arguments[i]);
        }
    }
    return line;
}

int ReplaceFileArgument(std::string* commandTemplate, std::string_view fileName) {
    if (!commandTemplate) return 0;
    // Substituting into the split arguments and writing the line anew keeps every quote and
    // backslash of the name inside its own argument, wherever "%1" stood in the template.
    std::vector<std::string> args = SplitCommandLine(*commandTemplate);
    int count = 0;
    for (std::string& arg : args) {
        for (size_t at = arg.find("%1"); at != std::string::npos; at = arg.find("%1", at + fileName.size())) {
            arg.replace(at, 2, fileName);
            ++count;
        }
    }
    if (count > 0) *commandTemplate = BuildCommandLine(args);
    return count;
}

std::string FindProgram(std::string_view name) {
    if (name.empty()) return {};
    bool hasSeparator = false;
    for (char c : name) hasSeparator = hasSeparator || IsPathSeparator(c);
    if (hasSeparator) {
        std::string path = ResolvePath(name);
        return IsExecutableFile(path) ? path : std::string();
    }
    const char* value = std::getenv("PATH");
    std::string_view list = value ? value : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        size_t cut = list.find(':');
        std::string_view folder = list.substr(0, cut);
        // An empty entry means the current folder; only absolute folders are searched, so a
        // program is never picked up from wherever the editor happens to stand.
        if (!folder.empty() && folder.front() == '/') {
            std::string path = std::string(folder) + "/" + std::string(name);
            if (IsExecutableFile(path)) return path;
        }
        if (cut == std::string_view::npos) break;
        list.remove_prefix(cut + 1);
    }
    return {};
}

}  // namespace plat
