#pragma once
// The file-type table and the user's program list: per file pattern, whether
// a project file is opened with the program the desktop registers for it
// (mode 1), with one of the user's programs (mode 2), or not at all (3, 4).
// Settings section 13 (CFileTypePrefs) stores the rows and the programs.

#include <array>
#include <cstdint>
#include <vector>

struct FileTypeRow {
    static constexpr int kPatternSize = 8;
    char pattern[kPatternSize] = {};  // "*.ext"; an empty pattern ends the table
    int32_t mode = 0;
    int32_t program = -2;  // index in the program list; -2 not assigned yet, -1 none
};

// File-type modes.
inline constexpr int32_t kOpenRegistered = 1;
inline constexpr int32_t kOpenUserProgram = 2;
inline constexpr int32_t kOpenNothing = 3;
inline constexpr int32_t kOpenNever = 4;

struct ProgramCommand {
    static constexpr int kTextSize = 260;
    char program[kTextSize] = {};  // path of the program
    char command[kTextSize] = {};  // command template; "%1" stands for the file
};

inline constexpr int kFileTypeRowCount = 15;

// The table (built-in rows and an empty end row) and the program list.
extern std::array<FileTypeRow, kFileTypeRowCount + 1> gFileTypes;
extern std::vector<ProgramCommand> gProgramCommands;

// The table back to its built-in rows (program -2) and the list emptied.
void ResetFileTypes();

// Number of rows before the first empty pattern.
int CountFileTypeRows();

// Merges rows and program records (from the settings file or the Editors
// page) into the table and rebuilds the program list; nothing without rows.
void SetProgramAssociations(const FileTypeRow* rows, int rowCount, const ProgramCommand* records,
                            int recordCount);

// Section 13's fixed part as last read or written.
struct CFileTypePrefs {
    static constexpr int32_t kSectionId = 13;
    static constexpr int32_t kFixedLength = 8;
    static constexpr int32_t kRowBytes = 16;
    static constexpr int32_t kProgramBytes = 520;
    static constexpr int32_t kMaxCount = 32;

    int32_t patternCount = 0;
    int32_t programCount = 0;

    void SetDefaults() {
        patternCount = 0;
        programCount = 0;
    }
};
