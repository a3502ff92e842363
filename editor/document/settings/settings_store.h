#pragma once
// The settings store: every persistent preference of the editor and a good
// deal of run-time configuration in thirteen sections, read once from
// "ZIVS.CFG" at start-up and written back once at exit. Code reads and writes
// the section fields directly; there is no change notification.
//
// Sections 3, 4, 8, 9 and 11 are the level model's records in gSettings
// (level/settings_records.h), loaded and saved in place; the others are
// members of theSettings. The file is a sequence of records
// {int32 id, int32 stamp, int32 length, length bytes}, little-endian, written
// in the order 1, 2, 3, 8, 7, 4, 5, 6, 9, 10, 11, 12, 13.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "editor/document/settings/settings_file_types.h"
#include "editor/document/settings/settings_named_blobs.h"
#include "editor/document/settings/settings_sections.h"
#include "level/services/settings_records.h"

struct SettingsRecordHeader {
    int32_t id = 0;
    int32_t stamp = 0;
    int32_t length = 0;
};

inline constexpr int kSettingsSectionCount = 13;

// One section's record in the file.
class CSettingsSection {
public:
    CSettingsSection(int32_t id, int32_t length) : id(id), length(length) {}
    virtual ~CSettingsSection() = default;
    CSettingsSection(const CSettingsSection&) = delete;
    CSettingsSection& operator=(const CSettingsSection&) = delete;

    int32_t id;          // 1..13
    int32_t stamp = 0;   // stamp of the record last read; always written as 0
    int32_t length;      // length of the fixed payload
    int32_t loaded = 0;  // a record of this section was accepted by the current load

    // Writes the record; the bytes written (0 when nothing could be written).
    virtual int Write(std::FILE* file);
    // Offered a record whose header was just read: 0 when it is not this
    // section's, -1 when its body could not be read or makes no sense,
    // otherwise the body bytes consumed.
    virtual int Read(std::FILE* file, const SettingsRecordHeader& header);
    // The section's defaults.
    virtual void SetDefaults();
    // Judges values just read; false resets them to the defaults.
    virtual bool Validate() { return true; }

protected:
    // The record with headerLength in its header and the fixed payload as
    // its body (a section with more behind the payload writes that itself).
    int WriteRecord(std::FILE* file, int32_t headerLength);
    // The fixed payload to and from its little-endian bytes (length bytes).
    virtual void StorePayload(uint8_t* bytes) const;
    virtual void LoadPayload(const uint8_t* bytes);
};

class CSettingsStore {
public:
    static constexpr int kFileNameSize = 4096;

    CSettingsStore();
    ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    std::FILE* file = nullptr;  // open only while a load or save runs
    // Opened relative to the current folder, unless absolute (the settings
    // may live in the user's configuration folder, a path of any length).
    char fileName[kFileNameSize] = "ZIVS.CFG";

    CFileHeaderPrefs header;      // section 1
    CMainWindowPrefs mainWindow;  // section 2
    CFolderPrefs folders;         // section 5
    CRenderPrefs render;          // section 7
    CBuildPrefs build;            // section 10
    CNamedBlobs blobs;            // section 12
    CFileTypePrefs fileTypes;     // section 13's fixed part
    // Sections 3, 4, 8, 9, 11: gSettings. Section 6: the shortcut table.

    // Reads fileName: every record is offered to the sections that have not
    // loaded one yet. No file: defaults. A record of unknown id, a header
    // that cannot be read or a length beyond the file ends the load; a
    // record no section takes is skipped; a record a section cannot read
    // ends the load, keeping what was read. A file whose load ended before
    // its end is damaged: it is copied whole to fileName + ".bad" (replacing
    // an older copy), since the next Save writes over what could not be read.
    void Load();
    // Writes every section; nothing when the file cannot be created. The file
    // is written beside the old one and renamed over it when complete. A
    // damaged file that could not be copied when it was loaded is copied
    // now, and is not written over when that fails again.
    void Save();
    // Forgets a damaged file not yet copied (tests).
    void ForgetDamagedFile() { uncopiedDamagedFile_.clear(); }

    // The section object of an id (1..13), or null.
    CSettingsSection* Section(int id);

private:
    // In file order: 1, 2, 3, 8, 7, 4, 5, 6, 9, 10, 11, 12, 13.
    // The thirteen sections, then the record of every shortcut key.
    std::array<std::unique_ptr<CSettingsSection>, kSettingsSectionCount + 1> sections_;
    // The damaged file loaded last when its copy could not be made.
    std::string uncopiedDamagedFile_;
};

extern CSettingsStore theSettings;

// Every section back to its defaults, the loaded flags cleared, the shortcut
// table, the file-type table and the browser values back to their start
// values, the file name "ZIVS.CFG". For tests.
void ResetSettingsForTests();
