/*
 * Builds VLOD and KVA archive files from named byte buffers, which archive_ReadFolder can gather
 * from a folder. Both writers first check the names with CheckNames, then assemble the whole
 * archive in memory. The VLOD writer lays out a body (header, data, directory) and stores it as
 * one packed old-form entry. The KVA writer packs each file as its own entry after an optional
 * magic. WriteWhole then puts the bytes in a temporary file and renames it onto the target only
 * after writing and closing succeed.
 */
#include "library/archive_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "library/kva.h"
#include "library/lod.h"
#include "library/memfile.h"
#include "library/pack.h"
#include "platform/os/case_lookup.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the least significant byte first; for example, 0x01020304 appends 04 03 02 01.
void PutLittle32(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// Overwrites in place, so out must already hold at least at + 4 bytes.
void PutLittle32At(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// Names the readers accept and find again: printable, short enough for the format's name field,
// and distinct without regard to case (lookups ignore case and stop at the first match).
bool CheckNames(const std::vector<archive_source_t>& files, size_t max_length, std::string& error) {
    if (files.empty()) {
        error = "no files to store (an archive without entries does not open)";
        return false;
    }
    std::vector<std::string> seen;
    for (const archive_source_t& file : files) {
        if (file.name.empty() || file.name.size() > max_length) {
            error =
                "entry name '" + file.name + "' must have 1 to " + std::to_string(max_length) + " characters";
            return false;
        }
        for (char c : file.name) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes from 0x20 through 0x7F pass.
            if (u < 0x20 || u > 0x7F) {
                error = "entry name '" + file.name + "' holds a character outside 0x20..0x7F";
                return false;
            }
        }
        // Lowercased copies are sorted so that names differing only in case end up side by side,
        // where adjacent_find sees them. For example, "Map.bsp" and "map.BSP" both become
        // "map.bsp".
        seen.push_back(plat::AsciiLower(file.name));
    }
    std::sort(seen.begin(), seen.end());
    const auto twin = std::adjacent_find(seen.begin(), seen.end());
    if (twin != seen.end()) {
        error = "two entries are named '" + *twin + "' (names are found without regard to case)";
        return false;
    }
    return true;
}

// One packed entry of data, header included.
bool PackEntry(const Bytes& data, const std::string& name, int new_form, Bytes& out, std::string& error) {
    // The memory file only reads the bytes; it is kept, so it never frees them.
    smemfile_t input(name.c_str(), const_cast<unsigned char*>(data.data()), static_cast<long>(data.size()),
                     true);
    PACKINFO_STC info;
    if (!pack_PackFile(&input, name.c_str(), &info, new_form)) {
        error = "cannot pack '" + name + "'";
        return false;
    }
    // Copies the packed bytes, then frees the packed buffer with delete[].
    out.insert(out.end(), info.data, info.data + info.length);
    delete[] info.data;
    return true;
}

// Writes bytes to a temporary file beside path and puts it in place.
bool WriteWhole(const char* path, const Bytes& bytes, std::string& error) {
    const std::string temp = std::string(path) + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
        error = std::string("cannot write '") + temp + "'";
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose runs even after a failed fwrite, so the stream is always closed; buffered write
    // errors may only show up here.
    ok = std::fclose(out) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path) == 0;
    if (!ok) {
        // Any failure removes the temporary file and leaves path untouched by this call.
        std::remove(temp.c_str());
        error = std::string("cannot write '") + path + "'";
    }
    return ok;
}

}  // namespace

bool archive_ReadFolder(const char* folder, std::vector<archive_source_t>& files, std::string& error) {
    namespace fs = std::filesystem;
    // On failure the list may hold the files read so far.
    files.clear();
    std::error_code ec;
    // The error_code overloads turn filesystem failures into error returns instead of exceptions.
    fs::directory_iterator it(folder ? folder : "", ec);
    if (ec) {
        error = std::string("cannot read folder '") + (folder ? folder : "") + "'";
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        // A subfolder or other non-regular entry fails the whole read.
        if (!it->is_regular_file(ec)) {
            error = "'" + path.string() + "' is not a regular file; archives hold files only";
            return false;
        }
        archive_source_t source;
        source.name = path.filename().string();
        std::FILE* in = std::fopen(path.c_str(), "rb");
        bool ok = in != nullptr;
        unsigned char chunk[65536];
        // Reads in 64 KiB chunks until a short read, where ferror tells the end of the file from a
        // read error. A failed open makes ok false, so the loop is skipped.
        while (ok) {
            const size_t n = std::fread(chunk, 1, sizeof chunk, in);
            source.data.insert(source.data.end(), chunk, chunk + n);
            if (n < sizeof chunk) {
                ok = !std::ferror(in);
                break;
            }
        }
        if (in) std::fclose(in);
        if (!ok) {
            error = "cannot read '" + path.string() + "'";
            return false;
        }
        files.push_back(std::move(source));
    }
    if (ec) {
        error = std::string("cannot read folder '") + folder + "'";
        return false;
    }
    // Plain byte-order sorting makes the archive order independent of the order the directory
    // lists its entries.
    std::sort(files.begin(), files.end(),
              [](const archive_source_t& a, const archive_source_t& b) { return a.name < b.name; });
    return true;
}

bool lod_WriteArchive(const char* path, const std::vector<archive_source_t>& files, std::string& error) {
    // One byte less than the record's name field, so a terminating zero always fits.
    if (!CheckNames(files, lod_t::kRecordNameSize - 1, error)) return false;

    // Body: 16-byte header, the entries' bytes back to back, then the directory.
    Bytes body(lod_t::kBodyHeaderSize, 0);
    // Offsets count from the start of the body, header included. For example, files of 10 and 5
    // bytes get offsets 16 and 26, and the directory starts at 31.
    std::vector<uint64_t> offsets;
    for (const archive_source_t& file : files) {
        offsets.push_back(body.size());
        body.insert(body.end(), file.data.begin(), file.data.end());
    }
    // The reader wants a data area of at least one byte: files that are all empty get a pad byte.
    if (body.size() == lod_t::kBodyHeaderSize) body.push_back(0);
    const uint64_t directory = body.size();
    // Computed in 64 bits before the check, so every offset and length written below fits its
    // 32-bit field.
    const uint64_t body_length = directory + uint64_t{lod_t::kRecordSize} * files.size();
    if (body_length > INT32_MAX) {
        error = "the files are too large for one archive";
        return false;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        Bytes record(lod_t::kRecordNameSize, 0);
        // The name lands in a zero-filled field, and the bytes after it terminate it.
        std::copy(files[i].name.begin(), files[i].name.end(), record.begin());
        PutLittle32(record, static_cast<uint32_t>(offsets[i]));
        PutLittle32(record, static_cast<uint32_t>(files[i].data.size()));
        record.resize(lod_t::kRecordSize, 0);
        body.insert(body.end(), record.begin(), record.end());
    }
    // The body header gets the entry count at byte 4 and the directory offset at byte 8; its other
    // bytes stay zero.
    PutLittle32At(body, 4, static_cast<uint32_t>(files.size()));
    PutLittle32At(body, 8, static_cast<uint32_t>(directory));

    // Header: magic, eight unused bytes, the version, two unused bytes; then the body as one
    // old-form entry named after the archive file.
    Bytes out = {'V', 'L', 'O', 'D'};
    out.resize(12, 0);
    // The version lands at bytes 12 to 15, after the magic and the zeroed bytes 4 to 11.
    PutLittle32(out, static_cast<uint32_t>(lod_t::kVersion));
    out.resize(lod_t::kHeaderSize, 0);
    const std::string entry_name = std::filesystem::path(path).filename().string();
    // Form 0 packs the body as an old-form entry.
    if (!PackEntry(body, entry_name, 0, out, error)) return false;
    return WriteWhole(path, out, error);
}

bool kva_WriteArchive(const char* path, const std::vector<archive_source_t>& files, int magic,
                      std::string& error) {
    // Any nonzero magic selects the new form, which starts with kva_t::kMagic and allows the
    // longer names.
    const int new_form = magic ? 1 : 0;
    if (!CheckNames(files, new_form ? kPackNewNameSize - 1 : kPackOldNameSize - 1, error)) return false;
    Bytes out;
    if (new_form) out.assign(kva_t::kMagic, kva_t::kMagic + 4);
    for (const archive_source_t& file : files) {
        if (file.data.empty()) {
            error = "'" + file.name + "' is empty; a KVA archive cannot hold an empty entry";
            return false;
        }
        // The running size is checked before each entry; the check after the loop also covers the
        // growth from the last entry.
        if (file.data.size() > INT32_MAX || out.size() > INT32_MAX) {
            error = "the files are too large for one archive";
            return false;
        }
        if (!PackEntry(file.data, file.name, new_form, out, error)) return false;
    }
    if (out.size() > INT32_MAX) {
        error = "the files are too large for one archive";
        return false;
    }
    return WriteWhole(path, out, error);
}
