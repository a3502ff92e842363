#pragma once
// A part of the level held in memory (geometry, textures, BSP, objects). The
// compiled level file reads and writes the level through its components, each
// of which owns a fixed set of lumps.
class LvcFile;

class LevelComponent {
public:
    virtual ~LevelComponent() = default;

    // Reads the component's lumps from the open file. A lump whose size does
    // not add up is the critical error " \nInvalid LVC file format".
    virtual void Read(LvcFile& file) = 0;
    // Writes the component's lumps at the file's current position, in the
    // component's fixed order, and enters them in the directory.
    virtual void Write(LvcFile& file) = 0;
    // Logs the component's statistics lines.
    virtual void PrintStats() = 0;
    // Empties the component before a compile (what is kept is the component's
    // own rule).
    virtual void Clear() = 0;
};
