// The key parser as bytes in and keys out: every form of the keys a
// terminal may send, the sequences dropped, and the timing of Esc.
#include "platform/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/keys.h"

namespace px3 {
namespace {

KeyEvent Ext(std::uint8_t scan) { return KeyEvent::Key({scan, true}); }
KeyEvent Plain(std::uint8_t code) { return KeyEvent::Key({code, false}); }
const KeyEvent kRefused = KeyEvent::Refused();

std::vector<KeyEvent> Drain(KeyParser& parser) {
  std::vector<KeyEvent> events;
  while (parser.HasEvent()) events.push_back(parser.TakeEvent());
  return events;
}

// All the bytes at once, then long enough for anything pending to end.
std::vector<KeyEvent> Parse(std::string_view bytes, KeyParser parser = KeyParser()) {
  parser.Feed(bytes, 0);
  parser.Expire(1000);
  return Drain(parser);
}

std::string Show(const std::vector<KeyEvent>& events) {
  std::string out;
  for (const KeyEvent& e : events) {
    if (!e.key)
      out += "bell ";
    else
      out += (e.key->extended ? "0," : "") + std::to_string(e.key->code) + " ";
  }
  return out;
}

std::string Printable(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\x1b')
      out += "ESC ";
    else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127)
      out += "\\x" + std::to_string(static_cast<unsigned char>(c)) + " ";
    else
      out += c;
  }
  return out;
}

struct Case {
  std::string_view bytes;
  std::vector<KeyEvent> keys;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(Show(Parse(c.bytes)), Show(c.keys)) << "bytes: " << Printable(c.bytes);
}

TEST(KeyParser, NavigationKeysInEveryCommonForm) {
  Check({
      // xterm, normal and application cursor modes.
      {"\x1b[A", {Ext(keys::kUp)}},      {"\x1bOA", {Ext(keys::kUp)}},
      {"\x1b[B", {Ext(keys::kDown)}},    {"\x1bOB", {Ext(keys::kDown)}},
      {"\x1b[C", {Ext(keys::kRight)}},   {"\x1bOC", {Ext(keys::kRight)}},
      {"\x1b[D", {Ext(keys::kLeft)}},    {"\x1bOD", {Ext(keys::kLeft)}},
      {"\x1b[H", {Ext(keys::kHome)}},    {"\x1bOH", {Ext(keys::kHome)}},
      {"\x1b[F", {Ext(keys::kEnd)}},     {"\x1bOF", {Ext(keys::kEnd)}},
      // VT220, PuTTY, the Linux console, screen and tmux.
      {"\x1b[1~", {Ext(keys::kHome)}},   {"\x1b[4~", {Ext(keys::kEnd)}},
      {"\x1b[2~", {Ext(keys::kIns)}},    {"\x1b[3~", {Ext(keys::kDel)}},
      {"\x1b[5~", {Ext(keys::kPgUp)}},   {"\x1b[6~", {Ext(keys::kPgDn)}},
      // rxvt's Home and End.
      {"\x1b[7~", {Ext(keys::kHome)}},   {"\x1b[8~", {Ext(keys::kEnd)}},
      {"\x1b[Z", {Ext(15)}},  // Shift-Tab
  });
}

TEST(KeyParser, FunctionKeysInEveryCommonForm) {
  Check({
      // xterm's SS3 F1-F4, VT220 / PuTTY numbers, the Linux console's "[[".
      {"\x1bOP", {Ext(keys::kF1)}},   {"\x1bOQ", {Ext(keys::kF2)}},
      {"\x1bOR", {Ext(keys::kF3)}},   {"\x1bOS", {Ext(keys::kF4)}},
      {"\x1b[11~", {Ext(keys::kF1)}}, {"\x1b[12~", {Ext(keys::kF2)}},
      {"\x1b[13~", {Ext(keys::kF3)}}, {"\x1b[14~", {Ext(keys::kF4)}},
      {"\x1b[15~", {Ext(keys::kF5)}}, {"\x1b[17~", {Ext(keys::kF6)}},
      {"\x1b[18~", {Ext(keys::kF7)}}, {"\x1b[19~", {Ext(keys::kF8)}},
      {"\x1b[20~", {Ext(keys::kF9)}}, {"\x1b[21~", {Ext(keys::kF10)}},
      {"\x1b[[A", {Ext(keys::kF1)}},  {"\x1b[[B", {Ext(keys::kF2)}},
      {"\x1b[[C", {Ext(keys::kF3)}},  {"\x1b[[D", {Ext(keys::kF4)}},
      {"\x1b[[E", {Ext(keys::kF5)}},
  });
}

TEST(KeyParser, ModifiedKeysCountAsThePlainKey) {
  Check({
      {"\x1b[1;5A", {Ext(keys::kUp)}},    // xterm Ctrl-Up
      {"\x1b[1;2D", {Ext(keys::kLeft)}},  // Shift-Left
      {"\x1b[1;3H", {Ext(keys::kHome)}},  // Alt-Home
      {"\x1b[1;5F", {Ext(keys::kEnd)}},
      {"\x1b[1;2P", {Ext(keys::kF1)}},    // Shift-F1
      {"\x1bO5P", {Ext(keys::kF1)}},      // the older xterm form
      {"\x1b[3;5~", {Ext(keys::kDel)}},   // Ctrl-Del
      {"\x1b[6;2~", {Ext(keys::kPgDn)}},
      {"\x1b[15;6~", {Ext(keys::kF5)}},
      {"\x1b[21;8~", {Ext(keys::kF10)}},
      {"\x1b[a", {Ext(keys::kUp)}},       // rxvt Shift-Up
      {"\x1bOd", {Ext(keys::kLeft)}},     // rxvt Ctrl-Left
      {"\x1b[7^", {Ext(keys::kHome)}},    // rxvt Ctrl-Home
      {"\x1b[8$", {Ext(keys::kEnd)}},     // rxvt Shift-End
      {"\x1b[3@", {Ext(keys::kDel)}},     // rxvt Ctrl-Shift-Del
      {"\x1b[11^", {Ext(keys::kF1)}},
  });
}

TEST(KeyParser, TheKeypadInApplicationModeGivesItsCharacters) {
  Check({
      {"\x1bOM", {Plain(keys::kEnter)}}, {"\x1bOp", {Plain('0')}}, {"\x1bOy", {Plain('9')}},
      {"\x1bOk", {Plain('+')}},          {"\x1bOm", {Plain('-')}}, {"\x1bOj", {Plain('*')}},
      {"\x1bOo", {Plain('/')}},          {"\x1bOn", {Plain('.')}},
  });
}

TEST(KeyParser, SequencesThatMeanNothingAreDroppedWhole) {
  Check({
      {"\x1b[23~x", {Plain('x')}},        // F11
      {"\x1b[24;5~x", {Plain('x')}},      // Ctrl-F12
      {"\x1b[200~x", {Plain('x')}},       // start of a paste
      {"\x1b[99~x", {Plain('x')}},        // no key has that number
      {"\x1b[Ex", {Plain('x')}},          // keypad 5
      {"\x1bOEx", {Plain('x')}},
      {"\x1b[Gx", {Plain('x')}},          // keypad 5 on the Linux console
      {"\x1b[[Zx", {Plain('x')}},
      {"\x1b[Ix", {Plain('x')}},          // focus in
      {"\x1b[?1;2cx", {Plain('x')}},      // a terminal's identification
      {"\x1b[>0;95;0cx", {Plain('x')}},
      {"\x1b[12;40Rx", {Plain('x')}},     // a cursor position report, not F3
      {"\x1b[27;5;13~x", {Plain('x')}},   // Ctrl-Enter as xterm's modifyOtherKeys says it
      {"\x1b[13;5ux", {Plain('x')}},      // the same in the CSI u form
      {"\x1bxa", {Plain('a')}},           // Alt-x
      {"\x1b\rx", {Plain('x')}},          // Alt-Enter
      {"\x1b\xC3\xA9x", {Plain('x')}},    // Alt-é, as a whole
      {"\x1b[1;5", {}},                   // cut short, then nothing
      {"\x1bO", {}},
  });
}

TEST(KeyParser, AnOverlongSequenceIsSkippedToItsEnd) {
  const std::string longOne = "\x1b[" + std::string(200, '1') + "~x";
  EXPECT_EQ(Show(Parse(longOne)), Show({Plain('x')}));
  const std::string longSs3 = "\x1bO" + std::string(100, ';') + "Px";
  EXPECT_EQ(Show(Parse(longSs3)), Show({Plain('x')}));
}

TEST(KeyParser, ABrokenSequenceLetsTheNextKeyThrough) {
  Check({
      {"\x1b[1\x1b[A", {Ext(keys::kUp)}},   // a new Esc ends the broken one
      {"\x1b[\x7f", {Plain(keys::kBackspace)}},
      {"\x1b[[\x1bOP", {Ext(keys::kF1)}},
      {"\x1b\x1b[B", {Plain(keys::kEsc), Ext(keys::kDown)}},
      {"\x1b\x1b", {Plain(keys::kEsc), Plain(keys::kEsc)}},
  });
}

TEST(KeyParser, CharactersBecomeCodePage437AndOthersRingTheBell) {
  Check({
      {"a", {Plain('a')}},
      {"\r", {Plain(keys::kEnter)}},
      {"\x7f", {Plain(keys::kBackspace)}},
      {"\x13", {Plain(19)}},             // Ctrl-S is a key like any other
      {"\x0c", {Plain(12)}},
      {"\xC3\xA9", {Plain(130)}},        // é
      {"\xC2\xA3", {Plain(156)}},        // £
      {"\xE2\x82\xAC", {kRefused}},      // € is not in the code page
      {"\xE4\xB8\xAD", {kRefused}},
      {"\xF0\x9F\x98\x80", {kRefused}},
      {"\xE2\x98\xBA", {kRefused}},      // ☺: the picture of a control code
      {"\x80", {kRefused}},              // a continuation byte alone
      {"\xC0\x80", {kRefused, kRefused}},  // an overlong NUL
      {"\xED\xA0\x80", {kRefused}},      // a surrogate
      {"\xF4\x90\x80\x80", {kRefused}},  // past U+10FFFF
      {"\xFF", {kRefused}},
      {"\xC3x", {kRefused, Plain('x')}},  // cut short by an ASCII byte
      {"\xC3", {kRefused}},               // cut short by time
  });
}

TEST(KeyParser, ALoneEscArrivesOnceItsDelayHasPassed) {
  KeyParser parser;
  parser.Feed("\x1b", 100);
  ASSERT_EQ(parser.deadline(), 100 + KeyParser::kEscDelayMs);
  parser.Expire(100 + KeyParser::kEscDelayMs - 1);
  EXPECT_FALSE(parser.HasEvent());
  parser.Expire(100 + KeyParser::kEscDelayMs);
  EXPECT_EQ(Show(Drain(parser)), Show({Plain(keys::kEsc)}));
  EXPECT_FALSE(parser.deadline().has_value());
}

TEST(KeyParser, ASequenceSplitAcrossReadsStillCounts) {
  KeyParser parser;
  parser.Feed("\x1b", 0);
  parser.Feed("[1", 20);
  parser.Feed(";5", 40);  // each byte gives the rest another delay
  EXPECT_EQ(parser.deadline(), 40 + KeyParser::kEscDelayMs);
  parser.Feed("A", 60);
  EXPECT_EQ(Show(Drain(parser)), Show({Ext(keys::kUp)}));
  EXPECT_FALSE(parser.deadline().has_value());
}

TEST(KeyParser, KeysTypedAfterALoneEscAreTheirOwn) {
  KeyParser parser;
  parser.Feed("\x1b", 0);
  parser.Feed("[A", 30);  // Esc, then the user typed "[A"
  EXPECT_EQ(Show(Drain(parser)), Show({Plain(keys::kEsc), Plain('['), Plain('A')}));

  parser.Feed("\x1b[", 100);
  parser.Feed("A", 200);  // the start of a sequence, long ago: dropped
  EXPECT_EQ(Show(Drain(parser)), Show({Plain('A')}));
}

TEST(KeyParser, TheTerminalsOwnKeyStringsFillTheGaps) {
  KeyParser parser({{"\x1b[M", DosKey{keys::kF1, true}},
                    {"\x1b[A", DosKey{keys::kDown, true}}});  // no overriding the usual forms
  EXPECT_EQ(Show(Parse("\x1b[M\x1b[A", std::move(parser))),
            Show({Ext(keys::kF1), Ext(keys::kUp)}));
}

}  // namespace
}  // namespace px3
