/*
 * Checks how tone sequences are stored as nine-byte records, in regular slots and in special slots
 * that follow them. The first eight bytes mean the same in both kinds: a standard, five tone
 * nibbles and five durations. The ninth holds variable-tone flags in a regular slot but belongs to
 * other settings in a special one, so the special encoder has to leave it alone. Fixed records
 * test each direction by itself, and random images then test the full load and save.
 */
#include "image/codec_sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "image/codec.h"
#include "test_images.h"

namespace px3 {
namespace {

using testing::Filled;
using testing::RandomImage;

using Record = std::array<std::uint8_t, 9>;
using Durations = std::array<std::uint8_t, kToneCount>;
using Flags = std::array<bool, kToneCount>;

// The ninth byte of each special slot: options and call-back sequences.
constexpr std::array<std::size_t, 4> kSpecialNinthBytes = {0x072, 0x07B, 0x084, 0x08D};

// Slots count from 1 while the config arrays count from 0, so RegularAt(6) is the record of
// sequences[5].
std::size_t RegularAt(int n) {
  return kRegularSequencesIndex + 9 * static_cast<std::size_t>(n - 1);
}
std::size_t SpecialAt(int j) {
  return kSpecialSequencesIndex + 9 * static_cast<std::size_t>(j - 1);
}

// Copies nine bytes with no range check, so the slot must lie wholly inside the image.
void Put(EepromImage& image, std::size_t at, const Record& record) {
  std::copy(record.begin(), record.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
}
Record Get(const EepromImage& image, std::size_t at) {
  Record record{};
  std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(at), 9, record.begin());
  return record;
}

// One record and what it must decode to. The high nibble of byte 0 is the standard; its low nibble
// and bytes 1-2 are the five tones, bytes 3-7 the durations and byte 8 the flags. Thus 0x23, 0xF4,
// 0xFF is standard 2 with tones "3F4FF", and the count of 2 leaves out the F nibbles.
struct DecodeCase {
  const char* name;
  Record record;
  std::uint8_t standard;
  const char* tones;
  int toneCount;
  Durations durations;
  // Bit 4 belongs to the first tone and bit 0 to the fifth: 0x15 is 10101 and gives true, false,
  // true, false, true.
  Flags flags;  // regular sequences only
};

const DecodeCase kDecodeCases[] = {
    {"an F between tones",
     {0x23, 0xF4, 0xFF, 10, 11, 12, 13, 14, 0x00},
     2,
     "3F4FF",
     2,
     {10, 11, 12, 13, 14},
     {}},
    {"five tones, flags in bits 4..0",
     {0x41, 0x2A, 0xBE, 1, 2, 3, 4, 200, 0x15},
     4,
     "12ABE",
     5,
     {1, 2, 3, 4, 200},
     {true, false, true, false, true}},
    {"no tone, bits 5..7 ignored",
     {0x0F, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xE8},
     0,
     "FFFFF",
     0,
     {},
     {false, true, false, false, false}},
    {"out-of-range standard and durations as they are",
     {0xF0, 0x00, 0x0F, 255, 0, 7, 7, 7, 0x1F},
     15,
     "0000F",
     4,
     {255, 0, 7, 7, 7},
     {true, true, true, true, true}},
};

TEST(SequenceCodec, RecordsDecodeIntoRegularAndSpecialSequences) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    EepromImage image = Filled(0);
    Put(image, RegularAt(6), c.record);
    Put(image, SpecialAt(3), c.record);
    RadioConfig config;
    DecodeImage(image, config);
    const VariableToneSequence& regular = config.toneSequences.sequences[5];
    const ToneSequence& special = config.toneSequences.specialSequences[2];
    // Both kinds share the ToneSequence base, so one loop checks the common fields; the flags
    // exist only in the regular one and are checked after it.
    for (const ToneSequence* s : {static_cast<const ToneSequence*>(&regular), &special}) {
      EXPECT_EQ(s->standard, c.standard);
      EXPECT_EQ(s->tones, c.tones);
      EXPECT_EQ(s->toneCount, c.toneCount);
      EXPECT_EQ(s->durations, c.durations);
    }
    EXPECT_EQ(regular.variableTones, c.flags);
    EXPECT_EQ(regular.number, 6) << "numbers and names are not in the image";
    EXPECT_EQ(special.name, std::string("spéciale 3"_cp));
  }
}

// The record is made from the tone text and not from toneCount, so tones after the counted ones,
// or between blanks, are stored too.
struct EncodeCase {
  const char* name;
  std::uint8_t standard;
  const char* tones;
  int toneCount;
  Durations durations;
  Flags flags;
  std::uint8_t ninthBefore;
  Record regular;  // the record written, ninth byte included
};

// The ninth byte merges old and new: 0xFF before keeps 0xE0, flags two and four add 0x0A, and the
// result is 0xEA. In the last case "9a" stores the 9, while the lower-case letter and the three
// missing characters become F.
const EncodeCase kEncodeCases[] = {
    {"all five nibbles whatever the count",
     1,
     "3F4FF",
     2,
     {10, 10, 10, 10, 10},
     {true, false, false, false, false},
     0x00,
     {0x13, 0xF4, 0xFF, 10, 10, 10, 10, 10, 0x10}},
    {"flags cleared and set, bits 5..7 kept",
     4,
     "12ABE",
     5,
     {1, 2, 3, 4, 200},
     {false, true, false, true, false},
     0xFF,
     {0x41, 0x2A, 0xBE, 1, 2, 3, 4, 200, 0xEA}},
    {"a standard above 15 is stored as 15",
     20,
     "FFFFF",
     0,
     {},
     {},
     0xA5,
     {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0xA0}},
    {"a short or odd tone text gives no tone",
     0,
     "9a",
     2,
     {5, 5, 0, 0, 0},
     {},
     0x40,
     {0x09, 0xFF, 0xFF, 5, 5, 0, 0, 0, 0x40}},
};

TEST(SequenceCodec, SequencesEncodeIntoRecordsAndSpecialNinthBytesStay) {
  for (const EncodeCase& c : kEncodeCases) {
    SCOPED_TRACE(c.name);
    RadioConfig config;
    for (ToneSequence* s : {static_cast<ToneSequence*>(&config.toneSequences.sequences[1]),
                            &config.toneSequences.specialSequences[3]}) {
      s->standard = c.standard;
      s->tones = c.tones;
      s->toneCount = static_cast<std::uint8_t>(c.toneCount);
      s->durations = c.durations;
    }
    config.toneSequences.sequences[1].variableTones = c.flags;
    EepromImage image = RandomImage(7);
    image[RegularAt(2) + 8] = c.ninthBefore;
    const EepromImage before = image;
    // Only the two sequence steps run, since EncodeImage would also write the options kept in the
    // special ninth bytes, such as the call memories in 0x072.
    EncodeRegularSequences(config, image);
    EncodeSpecialSequences(config, image);
    EXPECT_EQ(Get(image, RegularAt(2)), c.regular);
    // A special slot gets the same first eight bytes as the regular one but keeps the ninth byte
    // it had.
    Record special = c.regular;
    special[8] = before[SpecialAt(4) + 8];
    EXPECT_EQ(Get(image, SpecialAt(4)), special) << "special slot 4, its ninth byte untouched";
    for (std::size_t ninth : kSpecialNinthBytes) EXPECT_EQ(image[ninth], before[ninth]) << ninth;
  }
}

// Indexes of 0x022-0x08D that the sequence steps own, whole bytes.
std::vector<std::size_t> OwnedBytes() {
  std::vector<std::size_t> owned;
  // The range is twelve records of nine bytes, 108 in all; without the four special ninth bytes,
  // 104 remain.
  for (std::size_t i = 0x022; i <= 0x08D; ++i)
    if (std::find(kSpecialNinthBytes.begin(), kSpecialNinthBytes.end(), i) ==
        kSpecialNinthBytes.end())
      owned.push_back(i);
  return owned;
}
// Picks offset 8 of each regular record, from 0x02A to 0x069; from 0x06A on the slots are special.
bool RegularFlagsByte(std::size_t i) { return i < 0x06A && (i - 0x022) % 9 == 8; }

TEST(SequenceCodec, LoadThenSaveGivesBackEveryByteOfTheSequences) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const EepromImage original = RandomImage(seed);
    RadioConfig config;
    DecodeImage(original, config);

    EepromImage saved = original;
    EncodeImage(config, saved);
    // The sequence steps over another image: every owned byte is written,
    // except the bits of the regular flag bytes that are not flags and the
    // ninth bytes of the special slots, which stay as they were there.
    EepromImage over = RandomImage(seed + 5000);
    const EepromImage background = over;
    EncodeRegularSequences(config, over);
    EncodeSpecialSequences(config, over);
    for (std::size_t i : OwnedBytes()) {
      ASSERT_EQ(saved[i], original[i]) << "index " << i << " seed " << seed;
      // In a flags byte, bits 0-4 must come from the original and bits 5-7 from the background.
      // For other bytes kept is 0, so the whole byte must match the original and the background
      // check compares 0 with 0.
      const std::uint8_t kept = RegularFlagsByte(i) ? 0xE0 : 0x00;
      ASSERT_EQ(over[i] & ~kept & 0xFF, original[i] & ~kept & 0xFF) << "index " << i;
      ASSERT_EQ(over[i] & kept, background[i] & kept) << "index " << i;
    }
    for (std::size_t ninth : kSpecialNinthBytes)
      ASSERT_EQ(over[ninth], background[ninth]) << "index " << ninth << " seed " << seed;
  }
}

}  // namespace
}  // namespace px3
