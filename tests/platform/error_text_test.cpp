#include "platform/text/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace px3 {
namespace {

// px3's messages are in French: no error number is left to the system's
// English words ("Resource temporarily unavailable").
TEST(SystemErrorTextTest, EveryErrorNumberIsSaidInFrench) {
  for (int error = 1; error < 134; ++error) {
    const std::string text = SystemErrorText(error);
    EXPECT_FALSE(text.empty()) << error;
    EXPECT_NE(text, std::strerror(error)) << error;
  }
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {EAGAIN, "ressource momentanément indisponible"},
      {ENOSPC, "plus de place sur le support"},
      {EACCES, "permission refusée"},
      {EPIPE, "liaison coupée"},
      {4095, "erreur du système n° 4095"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.error), c.text) << c.error;
}

}  // namespace
}  // namespace px3
