/*
 * Checks how TranslateKey turns curses key codes and Unicode characters into DOS keys, which are
 * either a plain code or an extended scan code. Two small helpers choose between the kinds of
 * input, and two more build the expected keys. Input with no DOS equivalent must give no key at
 * all.
 */
#include "platform/terminal/key_translation.h"

#include <gtest/gtest.h>

#include "platform/terminal/curses_api.h"

namespace px3 {
namespace {

// The flag tells a curses key code from a character; the same number can mean different things in
// the two ranges.
std::optional<DosKey> Code(int key) { return TranslateKey(true, static_cast<std::uint32_t>(key)); }
std::optional<DosKey> Char(char32_t c) { return TranslateKey(false, c); }
DosKey Ext(std::uint8_t scan) { return {scan, true}; }
DosKey Plain(std::uint8_t code) { return {code, false}; }

TEST(KeyTranslation, CursesKeysBecomePcScanCodes) {
  // Several curses codes share one PC key: KEY_HOME, KEY_A1 and KEY_FIND all give scan code 71.
  // Enter and Backspace are the exceptions to the extended form, with the plain codes 13 and 8.
  struct Case {
    int key;
    DosKey expected;
  } cases[] = {
      {KEY_F(1), Ext(59)},   {KEY_F(5), Ext(63)},   {KEY_F(10), Ext(68)},
      {KEY_HOME, Ext(71)},   {KEY_A1, Ext(71)},     {KEY_FIND, Ext(71)},
      {KEY_UP, Ext(72)},     {KEY_PPAGE, Ext(73)},  {KEY_A3, Ext(73)},
      {KEY_LEFT, Ext(75)},   {KEY_RIGHT, Ext(77)},  {KEY_END, Ext(79)},
      {KEY_C1, Ext(79)},     {KEY_SELECT, Ext(79)}, {KEY_DOWN, Ext(80)},
      {KEY_NPAGE, Ext(81)},  {KEY_C3, Ext(81)},     {KEY_IC, Ext(82)},
      {KEY_DC, Ext(83)},     {KEY_BTAB, Ext(15)},   {KEY_ENTER, Plain(13)},
      {KEY_BACKSPACE, Plain(8)},
  };
  for (const Case& c : cases) EXPECT_EQ(Code(c.key), c.expected) << "curses key " << c.key;
}

TEST(KeyTranslation, KeysWithoutAPcCodeAreIgnored) {
  for (int key : {KEY_F(11), KEY_F(12), KEY_MOUSE, KEY_RESIZE, KEY_B2, KEY_SHOME})
    EXPECT_FALSE(Code(key).has_value()) << "curses key " << key;
}

TEST(KeyTranslation, CharactersBecomeCodePage437) {
  // Carriage return and line feed both count as Enter, 13, and both 127 and 8 as Backspace, 8.
  // Characters above ASCII take their code page number, so é is 130 and the no-break space 255.
  struct Case {
    char32_t c;
    DosKey expected;
  } cases[] = {
      {U'\r', Plain(13)},  {U'\n', Plain(13)},    {127, Plain(8)},      {8, Plain(8)},
      {27, Plain(27)},     {U'\t', Plain(9)},     {U'a', Plain('a')},   {U'Z', Plain('Z')},
      {U'~', Plain('~')},  {1, Plain(1)},         {U'é', Plain(130)},   {U'Ç', Plain(128)},
      {U'à', Plain(133)},  {U'ù', Plain(151)},    {U'£', Plain(156)},   {0xA0, Plain(255)},
      {0, Ext(3)},  // NUL must not look like the prefix of an extended key
  };
  for (const Case& c : cases)
    EXPECT_EQ(Char(c.c), c.expected) << "code point " << static_cast<std::uint32_t>(c.c);
}

TEST(KeyTranslation, CharactersOutsideCodePage437AreDropped) {
  // The euro sign and CJK are not in the code page; the smiley and the house
  // are pictures of control codes, not characters one types.
  for (char32_t c : {U'€', U'中', U'☺', U'⌂', char32_t{0x1F600}})
    EXPECT_FALSE(Char(c).has_value()) << "code point " << static_cast<std::uint32_t>(c);
}

}  // namespace
}  // namespace px3
