#pragma once
#include <string>
#include <string_view>

namespace plat {

// A library loaded at run time; null means none. Loading the same library twice gives the same
// handle and counts up, so every successful LoadLibrary needs its own FreeLibrary.
using LibraryHandle = void*;

// Loads a shared library with all its symbols bound at once and kept to itself (plug-ins never see
// each other's symbols). A name with a separator ('/' or '\') is a path, found without regard to
// case when the exact spelling is missing. A bare name is looked for in the program's folder first,
// then where the system keeps its libraries, then in the current folder, the order the programs
// always searched. Null on failure; LastLibraryError() then says why.
LibraryHandle LoadLibrary(std::string_view name);

// The address of an exported symbol, or null (LastLibraryError() says why).
void* GetProcAddress(LibraryHandle library, const char* symbol);

// GetProcAddress as a typed function pointer: GetProcAs<int (*)(int)>(lib, "f").
template <typename Function>
Function GetProcAs(LibraryHandle library, const char* symbol) {
    return reinterpret_cast<Function>(GetProcAddress(library, symbol));
}

// Gives one load back; the library is unloaded with its last handle. False for a null handle or
// when the system refuses.
bool FreeLibrary(LibraryHandle library);

// Text of the last failure of the three functions above on this thread ("" after a success).
std::string LastLibraryError();

}  // namespace plat
