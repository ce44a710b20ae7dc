// Libraries opened by file name at run time, and the symbols they export.
#pragma once

#include <string>

using SHAREDLIBRARY = void*;

// Null when the library cannot be loaded; SharedLibraryError() then tells why.
SHAREDLIBRARY OpenSharedLibrary(const char* fileName);
// Null when the library (with what it depends on) exports no such symbol.
void* FindSharedSymbol(SHAREDLIBRARY library, const char* name);
void CloseSharedLibrary(SHAREDLIBRARY library);
// The loader's text for its last failure; empty when there was none.
std::string SharedLibraryError();
