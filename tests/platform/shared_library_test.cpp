// Libraries loaded when first needed: a missing one is told in French with
// its package, a present one gives its functions.
#include "platform/process/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace px3 {
namespace {

TEST(SharedLibrary, AMissingLibraryNamesItsFileAndPackage) {
  SharedLibrary library = LoadSharedLibrary("libpx3-absente.so.9", "px3-absent");
  EXPECT_FALSE(library);
  EXPECT_EQ(library.problem,
            "bibliothèque libpx3-absente.so.9 absente ou incomplète : installez le paquet px3-absent");
  EXPECT_EQ(LibraryFunction<decltype(std::strlen)>(library, "strlen"), nullptr);
}

TEST(SharedLibrary, ALoadedLibraryGivesItsFunctionsAndNoneItLacks) {
  SharedLibrary library = LoadSharedLibrary("libc.so.6", "libc6");
  ASSERT_TRUE(library) << library.problem;
  EXPECT_TRUE(library.problem.empty());
  const auto length = LibraryFunction<decltype(std::strlen)>(library, "strlen");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("px3"), 3u);
  EXPECT_EQ(LibraryFunction<decltype(std::strlen)>(library, "px3_absente"), nullptr);
  Unload(library);
  EXPECT_FALSE(library);
}

}  // namespace
}  // namespace px3
