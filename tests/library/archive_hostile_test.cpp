// Malformed archives: every one must open with no entries (or be refused) without reading outside
// the file; run under the sanitizers, a read past a buffer fails the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/kva.h"
#include "library/lod.h"
#include "tests/library/archive_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using archive_bytes::Append;
using archive_bytes::Body;
using archive_bytes::Bytes;
using archive_bytes::Entry;
using archive_bytes::Header;
using archive_bytes::PutBig;
using archive_bytes::PutLittle;
using archive_bytes::Text;
using archive_bytes::Vlod;
using testing_support::TempDir;
using testing_support::WriteBytes;

// what names the case in SCOPED_TRACE, so a failure says which malformed input got through.
struct HostileCase {
    const char* what;
    Bytes bytes;
};

// Checks that a refused archive shows no entries through each access path: the count, opening
// name, a wildcard search and the name of entry 0. The caller passes a name that the valid form
// would contain.
void ExpectRefused(lod_t& archive, const char* name) {
    EXPECT_EQ(archive.NumEntries(), 0);
    EXPECT_EQ(archive.OpenRead(name), nullptr);
    EXPECT_EQ(archive.FindFirst("*.*"), nullptr);
    EXPECT_EQ(archive.GetEntryName(0), nullptr);
}

// A VLOD file whose packed entry header is written as given, followed by data.
Bytes VlodWithEntryHeader(uint32_t packed, uint32_t unpacked, const Bytes& data) {
    // Uses the same 18-byte file header as Vlod, but the packed and unpacked lengths are written
    // as given and the data follows raw, so the lengths can disagree with the bytes.
    Bytes out = Text("VLOD");
    out.resize(12, 0);
    PutLittle(out, 10101);
    out.resize(18, 0);
    Append(out, Header(Text("ZIVS.DAT"), 0, packed, unpacked));
    Append(out, data);
    return out;
}

// The baseline body has 16 header bytes, 10 data bytes and one 56-byte record, 82 bytes in all.
// Record a points at offset 16, the first data byte. Each case changes one thing from this
// baseline.
std::vector<HostileCase> HostileVlods() {
    const Bytes data = Text("0123456789");
    const Bytes good_body = Body(data, {{"a", 16, 10}});
    const Bytes good = Vlod(good_body);
    std::vector<HostileCase> cases;
    cases.push_back({"empty file", {}});
    // 17 bytes is one short of the 18-byte file header.
    cases.push_back({"header cut short", Bytes(good.begin(), good.begin() + 17)});
    Bytes wrong_magic = good;
    wrong_magic[0] = 'X';
    cases.push_back({"wrong magic", wrong_magic});
    // The header is complete, but no packed entry follows.
    cases.push_back({"header without packed entry", Bytes(good.begin(), good.begin() + 18)});
    cases.push_back({"packed data cut short", Bytes(good.begin(), good.end() - 5)});
    cases.push_back({"packed length past the end", VlodWithEntryHeader(0x7FFFFFF0, 100, Text("abc"))});
    cases.push_back({"packed length 2^32-1", VlodWithEntryHeader(0xFFFFFFFF, 0xFFFFFFFF, Text("abc"))});
    cases.push_back(
        {"unpacked length beyond what the data can give", VlodWithEntryHeader(3, 0x7FFFFFFF, Text("abc"))});
    cases.push_back({"body shorter than its header", Vlod(Text("0123456789"))});
    cases.push_back({"empty body", Vlod({})});
    // 0xFFFFFFFF read as a signed 32-bit count is -1.
    cases.push_back({"negative count", Vlod(Body(data, {{"a", 16, 10}}, 0xFFFFFFFF))});
    cases.push_back({"huge count", Vlod(Body(data, {{"a", 16, 10}}, 0x7FFFFFFF))});
    // 0x04924925 records of 56 bytes wrap around 2^32 to 56 bytes in 32-bit arithmetic.
    cases.push_back(
        {"count whose directory size wraps in 32 bits", Vlod(Body(data, {{"a", 16, 10}}, 0x04924925))});
    // Two records would need 112 bytes, but only 56 follow the data.
    cases.push_back({"count one more than the records", Vlod(Body(data, {{"a", 16, 10}}, 2))});
    // 0xFFFFFFF0 read as signed is -16.
    cases.push_back({"negative directory offset", Vlod(Body(data, {{"a", 16, 10}}, -1, 0xFFFFFFF0))});
    cases.push_back({"directory offset past the body", Vlod(Body(data, {{"a", 16, 10}}, -1, 1000))});
    // From offset 27 the 82-byte body leaves 55 bytes, one short of a record.
    cases.push_back(
        {"directory offset just too far for one record", Vlod(Body(data, {{"a", 16, 10}}, -1, 27))});
    // The record's offset and length fields would lie past the body.
    cases.push_back({"directory offset leaving half a record", Vlod(Body(data, {{"a", 16, 10}}, -1, 40))});
    // With no data, the directory starts right after the header at 16, and the record's
    // zero-length entry has no data area to point into.
    cases.push_back({"directory fills the body (no data area)", Vlod(Body({}, {{"a", 16, 0}}))});
    cases.push_back({"negative entry length", Vlod(Body(data, {{"a", 16, -1}}))});
    // Offset 0 with length 11 asks for more than the 10 data bytes.
    cases.push_back({"entry length larger than the data area", Vlod(Body(data, {{"a", 0, 11}}))});
    cases.push_back({"negative entry offset", Vlod(Body(data, {{"a", -4, 2}}))});
    // 16 + 10 + 56 - 3 = 79, and 79 + 4 = 83 is one past the 82-byte body; the valid twin below
    // uses 78.
    cases.push_back({"entry past the end of the body", Vlod(Body(data, {{"a", 16 + 10 + 56 - 3, 4}}))});
    // 0x7FFFFFF8 + 10 = 0x80000002, which exceeds the largest signed 32-bit value.
    cases.push_back({"offset + length wraps in 32 bits", Vlod(Body(data, {{"a", 0x7FFFFFF8, 10}}))});
    // Record c alone is bad, yet the expected result is an empty archive, so the good records a, b
    // and d must not be kept either.
    cases.push_back({"one bad record among good ones",
                     Vlod(Body(data, {{"a", 16, 5}, {"b", 21, 5}, {"c", 0x7FFFFFFF, 1}, {"d", 16, 1}}))});
    return cases;
}

// With the KVA2 magic, entries use the new form, and the cases treat its name field as 32 bytes
// followed by two 4-byte lengths. Without the magic, old-form entries are read, as the valid test
// below shows.
std::vector<HostileCase> HostileKvas() {
    std::vector<HostileCase> cases;
    const Bytes magic = Text("KVA2");
    // Takes first by value and returns the extended copy, so calls can nest without changing magic
    // or the good entries.
    auto with = [](Bytes first, const Bytes& more) {
        Append(first, more);
        return first;
    };
    const Bytes good_new = Entry("ok.txt", Text("fine"), 1);
    const Bytes good_old = Entry("ok.txt", Text("fine"), 0);

    cases.push_back({"empty file", {}});
    cases.push_back({"three bytes", Text("KVA")});
    cases.push_back({"magic alone", magic});
    cases.push_back({"magic and part of a name field", with(magic, Bytes(20, 'a'))});
    cases.push_back(
        {"name field without lengths", with(magic, Bytes(good_new.begin(), good_new.begin() + 32))});
    cases.push_back({"lengths cut short", with(magic, Bytes(good_new.begin(), good_new.begin() + 38))});
    cases.push_back({"name without terminator", with(magic, Header(Bytes(32, 'n'), 1, 2, 1))});
    // Bytes{1, 'x'} is one flag byte and one literal, matching packed 2 and unpacked 1, so the
    // name byte is the only fault.
    cases.push_back(
        {"name with a byte of 0x80", with(magic, with(Header(Text("a\x80"), 1, 2, 1), Bytes{1, 'x'}))});
    cases.push_back(
        {"name with a byte of 0xFF", with(magic, with(Header(Text("\xFF"), 1, 2, 1), Bytes{1, 'x'}))});
    cases.push_back(
        {"name with a control character", with(magic, with(Header(Text("a\x1F"), 1, 2, 1), Bytes{1, 'x'}))});
    cases.push_back({"packed length 0", with(magic, Header(Text("a"), 1, 0, 1))});
    cases.push_back({"unpacked length 0", with(magic, with(Header(Text("a"), 1, 2, 0), Bytes{1, 'x'}))});
    cases.push_back(
        {"packed data past the end", with(magic, with(Header(Text("a"), 1, 100, 90), Bytes{1, 'x'}))});
    cases.push_back(
        {"packed length 2^32-1", with(magic, with(Header(Text("a"), 1, 0xFFFFFFFF, 1), Bytes{1, 'x'}))});
    cases.push_back(
        {"unpacked length 2^32-1", with(magic, with(Header(Text("a"), 1, 2, 0xFFFFFFFF), Bytes{1, 'x'}))});
    // A single literal yields one byte, far short of 1000.
    cases.push_back({"unpacked length no data could give",
                     with(magic, with(Header(Text("a"), 1, 2, 1000), Bytes{1, 'x'}))});
    // The second header claims 50 packed bytes with none behind it; the good entry before it must
    // not survive.
    cases.push_back({"good entry then a bad one", with(with(magic, good_new), Header(Text("b"), 1, 50, 10))});
    cases.push_back({"good entry then a cut header",
                     with(with(magic, good_new), Bytes(good_new.begin(), good_new.begin() + 35))});
    cases.push_back({"old form: name without terminator", Header(Bytes(13, 'n'), 0, 2, 1)});
    cases.push_back({"old form: name with 0x80", with(Header(Text("\x80"), 0, 2, 1), Bytes{1, 'x'})});
    cases.push_back({"old form: packed data past the end", with(Header(Text("a"), 0, 9, 8), Bytes{1, 'x'})});
    cases.push_back({"old form: good entry then a cut header",
                     with(good_old, Bytes(good_old.begin(), good_old.begin() + 15))});
    // Twelve bytes are one short of the 13-byte name field that the old-form cases use.
    cases.push_back({"old form: fewer bytes than a name field", Bytes(12, 'a')});
    return cases;
}

TEST(ArchiveHostileTest, EveryMalformedVlodOpensEmpty) {
    TempDir dir;
    for (const HostileCase& c : HostileVlods()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("hostile.dat");
        WriteBytes(path, c.bytes);
        // Every case overwrites the same file and gets a fresh reader. a is the record name of the
        // good body.
        lod_t lod(path.c_str());
        ExpectRefused(lod, "a");
    }
}

TEST(ArchiveHostileTest, EveryMalformedKvaOpensEmpty) {
    TempDir dir;
    for (const HostileCase& c : HostileKvas()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("hostile.kva");
        WriteBytes(path, c.bytes);
        kva_t kva(path.c_str());
        ExpectRefused(kva, "ok.txt");
    }
}

// The same hostile bytes given to the other reader must not get further either.
TEST(ArchiveHostileTest, VlodsAreNotKvasAndKvasAreNotVlods) {
    TempDir dir;
    for (const HostileCase& c : HostileVlods()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("cross.kva");
        WriteBytes(path, c.bytes);
        // Only the count is checked here, since a refused archive has already been shown to give
        // nothing else.
        kva_t kva(path.c_str());
        EXPECT_EQ(kva.NumEntries(), 0);
    }
    for (const HostileCase& c : HostileKvas()) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("cross.dat");
        WriteBytes(path, c.bytes);
        lod_t lod(path.c_str());
        EXPECT_EQ(lod.NumEntries(), 0);
    }
}

// The cases above are close to valid archives: the valid forms open.
TEST(ArchiveHostileTest, TheNearbyValidArchivesOpen) {
    TempDir dir;
    const std::string vlod = dir.file("valid.dat");
    WriteBytes(vlod, Vlod(Body(Text("0123456789"), {{"a", 16, 10}})));
    EXPECT_EQ(lod_t(vlod.c_str()).NumEntries(), 1);
    // Records at the very end of the body and reaching its last byte are fine.
    WriteBytes(vlod, Vlod(Body(Text("0123456789"), {{"a", 16 + 10 + 56 - 4, 4}})));
    EXPECT_EQ(lod_t(vlod.c_str()).NumEntries(), 1);

    const std::string kva = dir.file("valid.kva");
    Bytes bytes = Text("KVA2");
    Append(bytes, Entry("ok.txt", Text("fine"), 1));
    WriteBytes(kva, bytes);
    EXPECT_EQ(kva_t(kva.c_str()).NumEntries(), 1);
    // The old-form entry without magic still opens with one entry.
    WriteBytes(kva, Entry("ok.txt", Text("fine"), 0));
    EXPECT_EQ(kva_t(kva.c_str()).NumEntries(), 1);
}

}  // namespace
