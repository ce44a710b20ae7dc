#include "orv/sharedlib.h"

#include <dlfcn.h>

SHAREDLIBRARY OpenSharedLibrary(const char* fileName) {
  // Local binding keeps the library's symbols out of the program's global scope, so two
  // libraries exporting the same names never see each other.
  return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* FindSharedSymbol(SHAREDLIBRARY library, const char* name) {
  return dlsym(library, name);
}

void CloseSharedLibrary(SHAREDLIBRARY library) {
  if (library) dlclose(library);
}

std::string SharedLibraryError() {
  const char* const text = dlerror();
  return text ? text : "";
}
