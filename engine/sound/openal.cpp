#include "orv/openal.h"

#include <string>

OPENALBINDING OpenAL;

namespace {

[[noreturn]] void BindingFailed(const std::string& check) {
  AssertionFailed(check.c_str(), __FILE__, __LINE__);
}

template <typename ENTRYPOINT>
void Bind(ENTRYPOINT& entryPoint, const char* name) {
  void* const symbol = FindSharedSymbol(OpenAL.library, name);
  if (!symbol) BindingFailed(std::string(name) + "!=NULL");
  entryPoint = reinterpret_cast<ENTRYPOINT>(symbol);
}

#define ORV_BIND(entryPoint) Bind(OpenAL.entryPoint, #entryPoint)

SHAREDLIBRARY OpenFirst(std::span<const char* const> fileNames, std::string& failures) {
  for (const char* name : fileNames) {
    if (SHAREDLIBRARY library = OpenSharedLibrary(name)) return library;
    // Appended piece by piece: GCC 12 takes "\n" + string at -O2 and above for an
    // overlapping copy (-Wrestrict), which it is not.
    failures += '\n';
    failures += SharedLibraryError();
  }
  return nullptr;
}

// Bound before the application object exists and released at the very end, so that no
// sound code ever runs against a missing or incomplete library.
struct BINDINGLIFETIME {
  BINDINGLIFETIME() { LoadOpenAL(); }
  ~BINDINGLIFETIME() { FreeOpenAL(); }
};
const BINDINGLIFETIME bindingLifetime;

}  // namespace

void LoadOpenAL(std::span<const char* const> fileNames) {
  ORV_ASSERT(OpenAL.library == nullptr);
  std::string failures;
  OpenAL.library = OpenFirst(fileNames, failures);
  if (!OpenAL.library) BindingFailed("AL_OpenAL32DLL!=NULL" + failures);

  ORV_BIND(alGenBuffers);
  ORV_BIND(alBufferData);
  ORV_BIND(alGenSources);
  ORV_BIND(alSourcei);
  ORV_BIND(alSourcePlay);
  ORV_BIND(alGetError);
  ORV_BIND(alSource3f);
  ORV_BIND(alSourcef);
  ORV_BIND(alDeleteBuffers);
  ORV_BIND(alDeleteSources);
  ORV_BIND(alListener3f);
  ORV_BIND(alListenerfv);
  ORV_BIND(alGetSourcei);

  // The device and context entry points keep a library check of their own, so each group
  // can be read (and moved) on its own.
  if (!OpenAL.library) BindingFailed("ALC_OpenAL32DLL!=NULL");
  ORV_BIND(alcOpenDevice);
  ORV_BIND(alcCloseDevice);
  ORV_BIND(alcCreateContext);
  ORV_BIND(alcMakeContextCurrent);
  ORV_BIND(alcDestroyContext);
}

void FreeOpenAL() {
  CloseSharedLibrary(OpenAL.library);
  OpenAL = OPENALBINDING{};
}
