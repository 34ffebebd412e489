// A text read whole within its cap, and code page 437 text trimmed on its
// way to UTF-8.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <sstream>
#include <streambuf>

#include "platform/files/regular_file.h"
#include "platform/text/cp437.h"
#include "scratch_dir.h"

namespace px3 {
namespace {

TEST(WholeTextTest, AFileOrAStreamIsReadWholeWithinItsCap) {
  testing::ScratchDir dir;
  dir.WriteFile("plan.csv", "serie\r\n123456\r\n");
  dir.WriteFile("big.csv", std::string(2048, 'x'));
  ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
  struct Case {
    const char* file;
    std::size_t cap;
    std::optional<std::string> bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"plan.csv", 1024, "serie\r\n123456\r\n", ""},
      {"big.csv", 1024, std::nullopt, "fichier trop grand : plus de 1024 octets"},
      {"missing.csv", 1024, std::nullopt, "fichier ou dossier absent"},
      // Never opened for reading, so it never waits for a writer.
      {"fifo.csv", 1024, std::nullopt, "ce n'est pas un fichier ordinaire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const WholeFile read = ReadWholeRegularFile(dir.path() / c.file, c.cap);
    EXPECT_EQ(read.bytes, c.bytes);
    EXPECT_EQ(read.reason, c.reason);
  }
  std::istringstream small("abc"), large(std::string(3 * 1024 * 1024, 'y'));
  EXPECT_EQ(ReadWholeStream(small).bytes, "abc");
  const WholeFile tooLarge = ReadWholeStream(large, 2 * 1024 * 1024);
  EXPECT_FALSE(tooLarge.bytes);
  EXPECT_EQ(tooLarge.reason, "plus de 2 Mo");
}

// A stream without end (yes, /dev/zero through a pipe), counting what it gives.
class EndlessInput : public std::streambuf {
 public:
  std::size_t given = 0;

 protected:
  int_type underflow() override {
    // A guard, so that a read that does not stop fails instead of hanging.
    if (given >= kGuard) return traits_type::eof();
    chunk_.fill('y');
    setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    given += chunk_.size();
    return 'y';
  }

 private:
  static constexpr std::size_t kGuard = 256 * 1024 * 1024;
  std::array<char, 4096> chunk_{};
};

TEST(WholeTextTest, AnEndlessStreamIsReadOnlyPastItsCap) {
  EndlessInput endless;
  std::istream in(&endless);
  const WholeFile read = ReadWholeStream(in, 1024 * 1024);
  EXPECT_FALSE(read.bytes);
  EXPECT_EQ(read.reason, "plus de 1 Mo");
  EXPECT_LE(endless.given, 1024u * 1024u + 8192u);
}

TEST(WholeTextTest, Cp437TextLosesTheBlanksOfItsCellsOnItsWayToUtf8) {
  // 0 and 255 show as blanks on the screen, and go with them.
  const std::string bytes = std::string(1, '\0') + "  S\x82lection " + std::string(1, '\xFF') + " ";
  const Cp437Text text(bytes);
  EXPECT_EQ(TrimmedUtf8(text), "Sélection");
  EXPECT_EQ(TrimmedUtf8(text, Trim::kLeading), "Sélection   ");
  EXPECT_EQ(TrimmedUtf8(text, Trim::kTrailing), "   Sélection");
  EXPECT_EQ(TrimmedUtf8(Cp437Text("   ")), "");
  EXPECT_EQ(TrimmedUtf8(Cp437Text()), "");
}

}  // namespace
}  // namespace px3
