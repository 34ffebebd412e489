#include "platform/process/shared_library.h"

#include <dlfcn.h>

namespace px3 {

SharedLibrary LoadSharedLibrary(const char* soname, const char* package) {
  if (void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) return {.handle = handle};
  return {.problem = std::string("bibliothèque ") + soname +
                     " absente ou incomplète : installez le paquet " + package};
}

void Unload(SharedLibrary& library) {
  if (library.handle) ::dlclose(library.handle);
  library.handle = nullptr;
}

void* LibrarySymbol(const SharedLibrary& library, const char* name) {
  return library.handle ? ::dlsym(library.handle, name) : nullptr;
}

}  // namespace px3
