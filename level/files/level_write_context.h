#pragma once
// The state of one write of a level text file, handed to every record
// writer: the output, the matrix of the block or entity being written (read
// only by the compiler export), the form being written and the counters.

#include <cstdint>
#include <string>

class CBlockObj;
class CLevelTextFile;
class CMat4;

struct LevelWriteContext {
    CLevelTextFile* file = nullptr;
    // The world matrix of the block or entity being written (export only).
    const CMat4* matrix = nullptr;
    // True while writing the compiler export.
    bool exportMode = false;
    // Tabs before face lines and property-block lines: 1 in a level source,
    // 2 in the export.
    int indent = 1;
    // Face counter of the current block, or the object counter of the object pass.
    int counter = 0;
    // True while writing a prefab: entity numbers are not shifted by 1 and the
    // prefab's root gets the neutral transform.
    bool prefab = false;
    CBlockObj* block = nullptr;
    // The level whose side file is to be written once the level is in place
    // (empty: none).
    std::string sideFileLevelPath;
};

// The indent text of the context ("\t" or "\t\t").
inline const char* IndentText(const LevelWriteContext& ctx) {
    return ctx.indent >= 2 ? "\t\t" : "\t";
}
