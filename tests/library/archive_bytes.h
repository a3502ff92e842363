#pragma once
// Archives written byte by byte for the archive tests, independent of the packer: packed data is
// LZSS made of literals only, which any LZSS decoder must read.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "library/file.h"
#include "library/pack.h"

namespace archive_bytes {

using Bytes = std::vector<uint8_t>;

inline Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

inline void PutLittle(Bytes& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

inline void PutBig(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The whole file from its position; shorter (empty) when it cannot be read whole.
inline Bytes ReadAll(file_t& file) {
    Bytes out(static_cast<size_t>(file.GetLen() - file.Tell()));
    if (!out.empty() && file.Read(out.data(), static_cast<long>(out.size()), 1) != 1) out.clear();
    return out;
}

// LZSS data of literals only: a flag byte with one set bit per literal, then up to eight literals.
inline Bytes LiteralLzss(const Bytes& data) {
    Bytes out;
    for (size_t i = 0; i < data.size(); i += 8) {
        const size_t n = std::min<size_t>(8, data.size() - i);
        out.push_back(static_cast<uint8_t>((1u << n) - 1));
        out.insert(out.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    return out;
}

// A packed entry header with the name field as given (new form: masked up to its first zero).
inline Bytes Header(const Bytes& name_field, int new_form, uint32_t packed, uint32_t unpacked) {
    Bytes out = name_field;
    out.resize(new_form ? kPackNewNameSize : kPackOldNameSize, 0);
    if (new_form) {
        for (uint8_t& c : out) {
            if (c == 0) break;
            c = static_cast<uint8_t>(c ^ kPackNameMask);
        }
    }
    PutBig(out, packed);
    PutBig(out, unpacked);
    return out;
}

// A whole packed entry of data under name.
inline Bytes Entry(const std::string& name, const Bytes& data, int new_form) {
    const Bytes lzss = LiteralLzss(data);
    Bytes out =
        Header(Text(name), new_form, static_cast<uint32_t>(lzss.size()), static_cast<uint32_t>(data.size()));
    Append(out, lzss);
    return out;
}

// One directory record of a VLOD body.
struct Record {
    std::string name;
    int32_t offset;
    int32_t length;
};

// A VLOD body: the 16-byte header, data, then the records at the directory offset (the count and
// the directory offset can be overridden to make hostile bodies).
inline Bytes Body(const Bytes& data, const std::vector<Record>& records, int64_t count = -1,
                  int64_t directory = -1) {
    Bytes out;
    PutLittle(out, 0);
    PutLittle(out, static_cast<uint32_t>(count >= 0 ? count : static_cast<int64_t>(records.size())));
    PutLittle(out,
              static_cast<uint32_t>(directory >= 0 ? directory : static_cast<int64_t>(16 + data.size())));
    PutLittle(out, 0);
    Append(out, data);
    for (const Record& r : records) {
        Bytes record = Text(r.name);
        record.resize(40, 0);
        PutLittle(record, static_cast<uint32_t>(r.offset));
        PutLittle(record, static_cast<uint32_t>(r.length));
        record.resize(56, 0);
        Append(out, record);
    }
    return out;
}

// A VLOD file: 18-byte header with the version, then the body as one old-form entry.
inline Bytes Vlod(const Bytes& body, uint32_t version = 10101) {
    Bytes out = Text("VLOD");
    out.resize(12, 0);
    PutLittle(out, version);
    out.resize(18, 0);
    Append(out, Entry("ZIVS.DAT", body, 0));
    return out;
}

}  // namespace archive_bytes
