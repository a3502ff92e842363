/*
 * Keeps the file-type table and the program list as globals. The table starts as built-in rows at
 * compile time. SetProgramAssociations merges given rows into it by pattern and rebuilds the list
 * so it holds only the records still referenced, without duplicates. Each row's program field
 * indexes that list. ResetFileTypes returns both to the start state.
 */
#include "editor/document/settings/settings_file_types.h"

#include <strings.h>

#include <cstring>

#include "library/file_name.h"

namespace {

struct BuiltInRow {
    const char* pattern;
    int32_t mode;
};

constexpr BuiltInRow kBuiltInRows[kFileTypeRowCount] = {
    {"*.skr", kOpenUserProgram}, {"*.pcx", kOpenRegistered},  {"*.bmp", kOpenRegistered},
    {"*.tga", kOpenRegistered},  {"*.$$w", kOpenNothing},     {"*.wad", kOpenNothing},
    {"*.mdl", kOpenUserProgram}, {"*.hmp", kOpenUserProgram}, {"*.wav", kOpenRegistered},
    {"*.ogg", kOpenRegistered},  {"*.lvc", kOpenNever},       {"*.lvx", kOpenNever},
    {"*.qle", kOpenNever},       {"*.map", kOpenNever},       {"*.$$m", kOpenNever},
};

using FileTypeTable = std::array<FileTypeRow, kFileTypeRowCount + 1>;

constexpr FileTypeTable BuiltInTable() {
    FileTypeTable table{};
    for (int i = 0; i < kFileTypeRowCount; ++i) {
        // At most kPatternSize - 1 characters are copied; the last byte stays zero from
        // value-initialisation, so every pattern is terminated.
        for (int c = 0; kBuiltInRows[i].pattern[c] && c < FileTypeRow::kPatternSize - 1; ++c)
            table[i].pattern[c] = kBuiltInRows[i].pattern[c];
        table[i].mode = kBuiltInRows[i].mode;
        // -2 marks a row not yet assigned; SetProgramAssociations replaces it with an index or -1.
        table[i].program = -2;
    }
    // The end row: an empty pattern.
    table[kFileTypeRowCount].mode = 0;
    table[kFileTypeRowCount].program = -2;
    return table;
}

// A record's texts cut to 259 characters.
ProgramCommand CutRecord(const ProgramCommand& record) {
    ProgramCommand out;
    // Each field's first 259 bytes are copied whole, and then a terminator is forced, so an
    // unterminated record still yields terminated text.
    std::memcpy(out.program, record.program, ProgramCommand::kTextSize - 1);
    std::memcpy(out.command, record.command, ProgramCommand::kTextSize - 1);
    out.program[ProgramCommand::kTextSize - 1] = 0;
    out.command[ProgramCommand::kTextSize - 1] = 0;
    return out;
}

// The index of an equal record in the list (path and command both equal,
// case ignored), appended when there is none.
int32_t AddRecord(std::vector<ProgramCommand>& list, const ProgramCommand& given) {
    const ProgramCommand record = CutRecord(given);
    for (size_t i = 0; i < list.size(); ++i) {
        // Records differing only in case share one index.
        if (strcasecmp(list[i].program, record.program) == 0 &&
            strcasecmp(list[i].command, record.command) == 0)
            return static_cast<int32_t>(i);
    }
    list.push_back(record);
    return static_cast<int32_t>(list.size() - 1);
}

}  // namespace

constinit std::array<FileTypeRow, kFileTypeRowCount + 1> gFileTypes = BuiltInTable();
std::vector<ProgramCommand> gProgramCommands;

void ResetFileTypes() {
    gFileTypes = BuiltInTable();
    gProgramCommands.clear();
}

int CountFileTypeRows() {
    int n = 0;
    while (n < static_cast<int>(gFileTypes.size()) && gFileTypes[static_cast<size_t>(n)].pattern[0]) ++n;
    return n;
}

void SetProgramAssociations(const FileTypeRow* rows, int rowCount, const ProgramCommand* records,
                            int recordCount) {
    if (!rows || rowCount <= 0) return;
    if (!records) recordCount = 0;
    std::vector<ProgramCommand> list;
    const int count = CountFileTypeRows();
    for (int r = 0; r < count; ++r) {
        FileTypeRow& row = gFileTypes[static_cast<size_t>(r)];
        const FileTypeRow* given = nullptr;
        for (int i = 0; i < rowCount && !given; ++i) {
            // The given pattern goes into a buffer one byte longer, so a full 8-byte pattern
            // without a terminator is terminated before matching.
            char pattern[FileTypeRow::kPatternSize + 1] = {};
            std::memcpy(pattern, rows[i].pattern, FileTypeRow::kPatternSize);
            // The first given row whose pattern matches wins; later matches are ignored.
            if (pattern[0] && FileHasExtIn(pattern, row.pattern)) given = &rows[i];
        }
        const ProgramCommand* record = nullptr;
        if (given) {
            row.mode = given->mode;
            if (row.mode == kOpenUserProgram && given->program >= 0 && given->program < recordCount)
                record = &records[given->program];
        } else if (row.mode == kOpenUserProgram && row.program >= 0 &&
                   row.program < static_cast<int32_t>(gProgramCommands.size())) {
            record = &gProgramCommands[static_cast<size_t>(row.program)];
        }
        if (record) {
            row.program = AddRecord(list, *record);
        } else {
            row.program = -1;
            // A user-program row without a valid record, e.g. a given index past recordCount,
            // falls back to opening nothing.
            if (row.mode == kOpenUserProgram) row.mode = kOpenNothing;
        }
    }
    // The new list replaces the old one only after every row is done, since rows that were not
    // given read their records from gProgramCommands.
    gProgramCommands = std::move(list);
}
