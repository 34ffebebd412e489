#pragma once
// A library of the system loaded when px3 first needs it rather than at its
// start, for the ones only a few commands use: each linked library costs
// every start its loading and relocation.
#include <cstring>
#include <string>
#include <type_traits>

namespace px3 {

// A library loaded for the rest of the run, or why it could not be.
struct SharedLibrary {
  void* handle = nullptr;
  std::string problem = {};  // French, naming the file and its package
  explicit operator bool() const { return handle != nullptr; }
};

// Loads the library file `soname` with all its symbols resolved at once,
// so that a library missing one of its own dependencies is told here
// rather than at a call; `package` is named in the problem.
SharedLibrary LoadSharedLibrary(const char* soname, const char* package);

// Lets go of a library loaded by LoadSharedLibrary (tests).
void Unload(SharedLibrary& library);

// The function `name` of `library`, of type Function; nullptr when the
// library is not loaded or lacks it.
void* LibrarySymbol(const SharedLibrary& library, const char* name);
template <typename Function>
Function* LibraryFunction(const SharedLibrary& library, const char* name) {
  Function* function = nullptr;
  void* symbol = LibrarySymbol(library, name);
  std::memcpy(&function, &symbol, sizeof function);  // as POSIX allows
  return function;
}

// A call of the library's function `name`, of the type of `Own` (the
// declaration px3 defines in its place, forwarding to it), in the library
// `Library()` loads: the function is looked up on the first call, and
// without the library (or a function it lacks) each call gives its
// result's zero.
template <auto& Own, const SharedLibrary& (*Library)()>
auto ForwardToLibrary(const char* name, auto... args) {
  using Function = std::remove_reference_t<decltype(Own)>;
  static Function* const real = LibraryFunction<Function>(Library(), name);
  using Result = std::invoke_result_t<Function*, decltype(args)...>;
  if constexpr (std::is_void_v<Result>) {
    if (real) real(args...);
  } else {
    return real ? real(args...) : Result{};
  }
}

}  // namespace px3
