/*
 * Tests the path-string helpers and the name classes built on them. fname_t stores a normalized
 * copy of a path, with every run of separators collapsed to one, and exposes its file name,
 * extension, folder length and base name; Set and SetExt replace the text and must refresh those
 * derived parts. CFName adds a cached folder that any change, even through an fname_t reference,
 * must drop, and dname_t holds a folder without trailing separators. The tables cover null and
 * empty input, mixed slashes, case-insensitive comparison and copies that own their text.
 */
#include "library/file_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Maps null to "(null)" so null and real strings can be compared with EXPECT_EQ and printed in
// failure messages.
std::string Str(const char* text) {
    return text ? text : "(null)";
}

TEST(FileName, StrDupNew) {
    // The copy is freed with delete[]; a null source gives an empty string rather than null.
    char* copy = StrDupNew("abc");
    EXPECT_STREQ(copy, "abc");
    delete[] copy;
    char* empty = StrDupNew(nullptr);
    EXPECT_STREQ(empty, "");
    delete[] empty;
}

TEST(FileName, NormalizePathCollapsesRuns) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"C:\\\\dir\\\\\\file", "C:\\dir\\file"},
        {"\\\\server\\x", "\\server\\x"},
        {"a//b/", "a/b/"},
        {"a/\\b", "a/b"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string buffer = c.in;
        NormalizePath(buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.out) << c.in;
    }
    NormalizePath(nullptr);
}

TEST(FileName, SplitTable) {
    struct Case {
        const char* path;
        const char* stored;
        const char* name;
        const char* ext;
        int dirlen;
        const char* base;
    };
    // dirlen counts the characters before the last separator ("/a/x.txt" gives 2, "\\x.txt" gives
    // 0). The extension is null when the file name has no dot and empty after a trailing dot, dots
    // in folders do not count, and the base name drops only the last extension.
    const Case cases[] = {
        {"/dir\\\\\\\\sub//file.tar.gz", "/dir\\sub/file.tar.gz", "file.tar.gz", "gz", 8, "file.tar"},
        {"C:\\\\dir\\\\file.tar.gz", "C:\\dir\\file.tar.gz", "file.tar.gz", "gz", 6, "file.tar"},
        {"/a/x.txt", "/a/x.txt", "x.txt", "txt", 2, "x"},
        {"\\x.txt", "\\x.txt", "x.txt", "txt", 0, "x"},
        {"x.txt", "x.txt", "x.txt", "txt", 0, "x"},
        {"dir/noext", "dir/noext", "noext", nullptr, 3, "noext"},
        {"dir/trailing.", "dir/trailing.", "trailing.", "", 3, "trailing"},
        {"dir.d/file", "dir.d/file", "file", nullptr, 5, "file"},
        {"dir/", "dir/", "", nullptr, 3, ""},
        {nullptr, "", "", nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        fname_t f(c.path);
        EXPECT_STREQ(f.GetFullPath(), c.stored) << Str(c.path);
        EXPECT_STREQ(static_cast<const char*>(f), c.stored);
        EXPECT_STREQ(f.GetFileName(), c.name) << Str(c.path);
        EXPECT_STREQ(f.GetName(), c.name);
        EXPECT_EQ(Str(f.GetExt()), Str(c.ext)) << Str(c.path);
        EXPECT_EQ(f.GetDirLen(), c.dirlen) << Str(c.path);
        EXPECT_STREQ(f.GetBaseName(), c.base) << Str(c.path);
    }
}

TEST(FileName, EmptyNameHasNothing) {
    // A default name holds no text: every getter returns null and Compare never reports equal.
    fname_t f;
    EXPECT_EQ(f.GetFullPath(), nullptr);
    EXPECT_EQ(f.GetFileName(), nullptr);
    EXPECT_EQ(f.GetExt(), nullptr);
    EXPECT_EQ(f.GetBaseName(), nullptr);
    EXPECT_EQ(f.GetDirLen(), 0);
    EXPECT_EQ(f.HasExtIn(".txt"), 0);
    EXPECT_NE(f.Compare("x"), 0);
}

TEST(FileName, SetReplacesAndRefreshesTheBaseName) {
    fname_t f("/a/one.txt");
    EXPECT_STREQ(f.GetBaseName(), "one");
    EXPECT_STREQ(f.Set("/b/two.pcx"), "/b/two.pcx");
    EXPECT_STREQ(f.GetBaseName(), "two");
    // Setting from its own text is safe.
    f.Set(f.GetFileName());
    EXPECT_STREQ(f.GetFullPath(), "two.pcx");
}

TEST(FileName, SetExtTable) {
    struct Case {
        const char* path;
        const char* ext;
        const char* result_path;
        const char* result_ext;
    };
    // The new extension is taken with or without its dot, an empty, null or "." extension removes
    // it, and only the last extension is replaced ("b.tar.gz" gives "b.tar.zip").
    const Case cases[] = {
        {"C:\\a\\b.bmp", ".pcx", "C:\\a\\b.pcx", "pcx"},
        {"/a/b.bmp", "pcx", "/a/b.pcx", "pcx"},
        {"/a/b.bmp", "", "/a/b", nullptr},
        {"/a/b.bmp", nullptr, "/a/b", nullptr},
        {"/a/b.bmp", ".", "/a/b", nullptr},
        {"/a/b", "txt", "/a/b.txt", "txt"},
        {"/a/b.tar.gz", "zip", "/a/b.tar.zip", "zip"},
    };
    for (const Case& c : cases) {
        fname_t f(c.path);
        EXPECT_EQ(Str(f.SetExt(c.ext)), Str(c.result_ext)) << c.path << " " << Str(c.ext);
        EXPECT_STREQ(f.GetFullPath(), c.result_path);
        EXPECT_EQ(Str(f.GetExt()), Str(c.result_ext));
    }
}

TEST(FileName, SetExtRemovalLeavesNoExtension) {
    fname_t f("/a/file.tar.gz");
    EXPECT_STREQ(f.GetBaseName(), "file.tar");
    EXPECT_EQ(f.SetExt(nullptr), nullptr);
    EXPECT_STREQ(f.GetFullPath(), "/a/file.tar");
    // Only the removed extension goes; what remains is the name, whatever dots it holds.
    EXPECT_EQ(f.GetExt(), nullptr);
    EXPECT_STREQ(f.GetBaseName(), "file.tar");
    EXPECT_STREQ(f.GetFileName(), "file.tar");
}

TEST(FileName, CompareTable) {
    fname_t f("/Maps/Level1.LVX");
    struct Case {
        const char* text;
        bool equal;
    };
    const Case cases[] = {
        {"level1.lvx", true},         {"LEVEL1.LVX", true},       {"/maps/level1.lvx", true},
        {"\\MAPS\\LEVEL1.lvx", true}, {"maps/level1.lvx", false}, {"level1", false},
        {"level1.lvxx", false},       {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Compare(c.text) == 0, c.equal) << Str(c.text);
}

TEST(FileName, HasExtInTable) {
    struct Case {
        const char* path;
        const char* list;
        int result;
    };
    // A dot-separated list must match exactly (".pc" in ".pcx" does not count), while a "*." entry
    // also matches longer extensions ("a.mdlx" against "*.mdl"). A list without a dot or a null
    // list matches nothing, and FileHasExtIn must agree on the raw path.
    const Case cases[] = {
        {"x.PCX", ".bmp.pcx.tga", 1}, {"x.pc", ".bmp.pcx.tga", 0}, {"x", ".bmp.pcx.tga", 0},
        {"x.tga", ".bmp.pcx.tga", 1}, {"a.mdl", "*.mdl *.hmp", 1}, {"a.HMP", "*.mdl *.hmp", 1},
        {"a.mdlx", "*.mdl", 1},       {"a.pc", ".pc", 1},          {"a.bmp", nullptr, 0},
        {"a.bmp", "bmp", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fname_t(c.path).HasExtIn(c.list), c.result) << c.path << " " << Str(c.list);
        EXPECT_EQ(FileHasExtIn(c.path, c.list), c.result);
    }
}

TEST(FileName, CopiesOwnTheirText) {
    // The original is on the heap and deleted before the copies are read, so any shared buffer
    // would show up here.
    auto* original = new fname_t("/a/b.txt");
    fname_t copy(*original);
    fname_t assigned;
    assigned = *original;
    EXPECT_NE(copy.GetFullPath(), original->GetFullPath());
    delete original;  // the copies must stay valid, and nothing is freed twice
    EXPECT_STREQ(copy.GetFileName(), "b.txt");
    EXPECT_STREQ(copy.GetExt(), "txt");
    EXPECT_STREQ(assigned.GetBaseName(), "b");
    // Self-assignment must keep the text.
    assigned = assigned;
    EXPECT_STREQ(assigned.GetFullPath(), "/a/b.txt");
    // Assigning an empty name clears the text back to null.
    assigned = fname_t();
    EXPECT_EQ(assigned.GetFullPath(), nullptr);
}

TEST(FileName, CFNameDirectoryCache) {
    CFName f("/a/b/c.txt");
    // The cached folder has no trailing separator.
    EXPECT_STREQ(f.GetDir(), "/a/b");
    // A new path drops the cached folder.
    f.Set("/x/y.txt");
    EXPECT_STREQ(f.GetDir(), "/x");
    f.SetExt(".pcx");
    EXPECT_STREQ(f.GetDir(), "/x");
    // Through the base class as well.
    fname_t& base = f;
    base.Set("/p/q/r.txt");
    EXPECT_STREQ(f.GetDir(), "/p/q");
    f.Set("x.txt");
    // A bare file name has no folder, so GetDir returns null.
    EXPECT_EQ(f.GetDir(), nullptr);
    EXPECT_EQ(CFName().GetDir(), nullptr);

    CFName copy(f);
    copy.Set("/k/l.txt");
    EXPECT_STREQ(copy.GetDir(), "/k");
    // Dropping the cache leaves the name itself intact.
    f.ClearCache();
    EXPECT_STREQ(f.GetBaseName(), "x");
}

TEST(FileName, DnameTable) {
    struct Case {
        const char* path;
        const char* stored;
    };
    // Trailing separators are stripped except when the path is only a separator; null stores an
    // empty path rather than null.
    const Case cases[] = {
        {"C:\\dir\\", "C:\\dir"}, {"/dir//", "/dir"}, {"\\", "\\"}, {"/", "/"}, {"dir", "dir"}, {nullptr, ""},
    };
    for (const Case& c : cases) {
        dname_t d;
        d.Set(c.path);
        EXPECT_STREQ(d.GetPath(), c.stored) << Str(c.path);
    }
    dname_t d;
    EXPECT_EQ(d.GetPath(), nullptr);
    // SetFromFile keeps the folder of a file path; for a bare name it stores an empty string,
    // unlike CFName::GetDir, which gives null.
    d.SetFromFile("/maps/e1/level.lvx");
    EXPECT_STREQ(static_cast<const char*>(d), "/maps/e1");
    d.SetFromFile("x.txt");
    EXPECT_STREQ(d.GetPath(), "");

    // Copies and assignments are deep: later changes to d do not reach copy.
    dname_t copy(d);
    d.Set("/other");
    EXPECT_STREQ(copy.GetPath(), "");
    copy = d;
    d.Set("/third");
    EXPECT_STREQ(copy.GetPath(), "/other");
}

TEST(FileName, JoinPathTable) {
    struct Case {
        const char* dir;
        const char* name;
        const char* joined;
    };
    // One separator is added only when the folder is non-empty and does not already end in one, so
    // "C:\\" keeps its backslash; a null folder gives the name alone.
    const Case cases[] = {
        {"", "x", "x"},      {"/", "x", "/x"},     {"C:\\", "x", "C:\\x"},
        {"/a", "x", "/a/x"}, {"/a/", "x", "/a/x"}, {nullptr, "x", "x"},
    };
    for (const Case& c : cases) {
        // Starting from "junk" shows JoinPath replaces the output instead of appending.
        std::string out = "junk";
        EXPECT_EQ(JoinPath(c.dir, c.name, out), c.joined);
        char buffer[260];
        ASSERT_TRUE(JoinPathInPlace(c.dir, c.name, buffer));
        EXPECT_STREQ(buffer, c.joined);
    }
}

TEST(FileName, JoinPathInPlaceIsBoundedAndMayUseTheName) {
    char buffer[16] = "name";
    // The name may be the output buffer itself.
    ASSERT_TRUE(JoinPathInPlace("/dir", buffer, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/dir/name");
    // Too long for the buffer: nothing is written.
    EXPECT_FALSE(JoinPathInPlace("/a/long/folder", buffer, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/dir/name");
    // A null output buffer is refused.
    EXPECT_FALSE(JoinPathInPlace("/a", "b", nullptr));
    const std::string long_name(300, 'n');
    char path[260];
    // A 300-character name cannot fit in 260 bytes.
    EXPECT_FALSE(JoinPathInPlace("/a", long_name.c_str(), path));
}

}  // namespace
