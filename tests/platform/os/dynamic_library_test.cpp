/*
 * Checks the plat library calls against the real dynamic loader. It loads the system maths library
 * and calls its cos export, and it checks the error text left by each failing load, lookup and
 * free. It also checks how a copied plug-in in a temporary folder is found, either by a path
 * written with backslashes and the wrong case or by a bare name in the current folder. The
 * LocalLibrary fixture finds the loaded libm file through dladdr and copies it. TearDown changes
 * back to the saved folder, so tests that chdir leave the process where it started.
 */
#include "platform/os/dynamic_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/os/path_syntax.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

using CosFunction = double (*)(double);

TEST(DynamicLibrary, FindsAnExportOfASystemLibrary) {
    plat::LibraryHandle lib = plat::LoadLibrary("libm.so.6");
    ASSERT_NE(lib, nullptr) << plat::LastLibraryError();
    // A successful load leaves the error text empty, so a message from an earlier failure must not
    // linger.
    EXPECT_EQ(plat::LastLibraryError(), "");
    auto cosine = plat::GetProcAs<CosFunction>(lib, "cos");
    ASSERT_NE(cosine, nullptr);
    // cos(0.0) is exactly 1, so an export bound to the wrong symbol or called through the wrong
    // type shows up here.
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(plat::FreeLibrary(lib));
}

TEST(DynamicLibrary, FailuresSayWhy) {
    EXPECT_EQ(plat::LoadLibrary("libdoes-not-exist-here.so"), nullptr);
    EXPECT_NE(plat::LastLibraryError().find("libdoes-not-exist-here.so"), std::string::npos)
        << plat::LastLibraryError();

    EXPECT_EQ(plat::LoadLibrary("/no/such/folder/BYXNone.so"), nullptr);
    EXPECT_NE(plat::LastLibraryError(), "");

    // An empty name would otherwise give the program itself.
    EXPECT_EQ(plat::LoadLibrary(""), nullptr);
    EXPECT_NE(plat::LastLibraryError(), "");

    plat::LibraryHandle lib = plat::LoadLibrary("libm.so.6");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(plat::GetProcAddress(lib, "BYX_GetObject"), nullptr);
    EXPECT_NE(plat::LastLibraryError().find("BYX_GetObject"), std::string::npos) << plat::LastLibraryError();
    // A null handle is refused with a message rather than reported as a silent miss.
    EXPECT_EQ(plat::GetProcAddress(nullptr, "cos"), nullptr);
    EXPECT_NE(plat::LastLibraryError(), "");
    EXPECT_TRUE(plat::FreeLibrary(lib));
    // Freeing a null handle reports failure instead of succeeding.
    EXPECT_FALSE(plat::FreeLibrary(nullptr));
}

// A copy of the maths library under a name of our own, to load it as a plug-in is loaded.
class LocalLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        Dl_info info{};
        void* self = dlopen("libm.so.6", RTLD_NOW);
        ASSERT_NE(self, nullptr);
        void* cosine = dlsym(self, "cos");
        // dladdr maps the address of cos back to the file the loader actually opened, so the copy
        // is of the real library wherever it is installed.
        ASSERT_NE(dladdr(cosine, &info), 0);
        fs::copy_file(info.dli_fname, dir.file("libMathCopy.so"));
        dlclose(self);
        // TearDown changes back to this folder because BareNamesAreFoundInTheCurrentFolderLast
        // moves into the temporary folder.
        oldFolder = plat::CurrentDirectory();
    }
    void TearDown() override { ASSERT_EQ(chdir(oldFolder.c_str()), 0); }

    TempDir dir;
    std::string oldFolder;
};

TEST_F(LocalLibrary, PathsAreFoundWithoutRegardToCase) {
    // The backslash separator and the upper-case name must both resolve to libMathCopy.so on disk.
    plat::LibraryHandle lib = plat::LoadLibrary(dir.path().string() + "\\LIBMATHCOPY.SO");
    ASSERT_NE(lib, nullptr) << plat::LastLibraryError();
    EXPECT_NE(plat::GetProcAddress(lib, "cos"), nullptr);
    EXPECT_TRUE(plat::FreeLibrary(lib));
}

TEST_F(LocalLibrary, BareNamesAreFoundInTheCurrentFolderLast) {
    // Outside the copy's folder the bare name finds nothing; after the chdir the same name
    // resolves, so the current folder is part of the search.
    EXPECT_EQ(plat::LoadLibrary("libmathcopy.so"), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    plat::LibraryHandle lib = plat::LoadLibrary("libmathcopy.so");
    ASSERT_NE(lib, nullptr) << plat::LastLibraryError();
    EXPECT_NE(plat::GetProcAddress(lib, "cos"), nullptr);

    // The same library again is the same handle, counted twice.
    plat::LibraryHandle again = plat::LoadLibrary(dir.file("libMathCopy.so"));
    // Equal handles mean the loader counted a second load, so each free must succeed and undoes
    // one load.
    EXPECT_EQ(again, lib);
    EXPECT_TRUE(plat::FreeLibrary(again));
    EXPECT_TRUE(plat::FreeLibrary(lib));
}

}  // namespace
