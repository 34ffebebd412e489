/*
 * Checks the rules for reaching the board: which listen addresses parse, what verdict a request
 * gets, how tokens and cookies are compared and read, and how a token file is loaded. Most tests
 * walk a table that pairs each input with its expected result. The verdicts are checked mainly
 * against two rule sets, one for a loopback address without a token and one for all addresses with
 * a token.
 */
#include "board/board_access.h"

#include <gtest/gtest.h>

#include <fstream>

#include "scratch_dir.h"

namespace px3::board {
namespace {

TEST(BoardAccess, ListenAddresses) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
    bool loopback;
  };
  for (const Case& c : {Case{"127.0.0.1:8080", "127.0.0.1", 8080, true},
                        Case{"[::1]:9000", "::1", 9000, true},
                        Case{"localhost:80", "localhost", 80, true},
                        Case{"127.0.0.2:8080", "127.0.0.2", 8080, false},
                        Case{"0.0.0.0:8080", "0.0.0.0", 8080, false},
                        Case{"[::]:8080", "::", 8080, false},
                        Case{"8080", nullptr, 0, false},
                        Case{"127.0.0.1:", nullptr, 0, false},
                        Case{":8080", nullptr, 0, false},
                        Case{"127.0.0.1:0", nullptr, 0, false},
                        Case{"127.0.0.1:65536", nullptr, 0, false},
                        Case{"127.0.0.1:80x", nullptr, 0, false},
                        Case{"::1:8080", nullptr, 0, false},
                        Case{"[::1]8080", nullptr, 0, false},
                        Case{"a b:8080", nullptr, 0, false}}) {
    const ListenParse parsed = ParseListen(c.text);
    if (c.host == nullptr) {
      EXPECT_FALSE(parsed.address) << c.text;
      EXPECT_NE(parsed.problem.find("adresse d'écoute incorrecte"), std::string::npos) << c.text;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference the address.
    ASSERT_TRUE(parsed.address) << c.text << ": " << parsed.problem;
    EXPECT_EQ(parsed.address->host, c.host);
    EXPECT_EQ(parsed.address->port, c.port);
    EXPECT_EQ(parsed.address->Loopback(), c.loopback) << c.text;
  }
}

TEST(BoardAccess, Decisions) {
  const std::string token = "0123456789abcdef-jeton";
  const AccessRules open = RulesFor({.host = "127.0.0.1", .port = 8080}, "");
  // With a token set, rows below that give another host name or none still reach the token check,
  // while the open rules refuse them by their Host.
  const AccessRules guarded = RulesFor({.host = "0.0.0.0", .port = 8080}, token);
  struct Case {
    const char* what;
    const AccessRules& rules;
    RequestFacts request;
    Verdict verdict;
  };
  // The rows also fix the order of the checks: DELETE with the right cookie is refused for its
  // method, and a wrong token in the address wins over a right cookie. Several variants only add
  // one character or cut the end, so a partial match must fail.
  const Case cases[] = {
      {"loopback, its own name", open, {.host = "127.0.0.1:8080"}, Verdict::kServe},
      {"loopback, localhost", open, {.host = "localhost:8080"}, Verdict::kServe},
      {"loopback, IPv6", open, {.host = "[::1]:8080"}, Verdict::kServe},
      {"HEAD", open, {.method = "HEAD", .host = "127.0.0.1:8080"}, Verdict::kServe},
      {"a name another site controls", open, {.host = "ailleurs.example:8080"},
       Verdict::kWrongHost},
      {"another port", open, {.host = "127.0.0.1:9090"}, Verdict::kWrongHost},
      {"no Host", open, {}, Verdict::kWrongHost},
      {"POST", open, {.method = "POST", .host = "127.0.0.1:8080"}, Verdict::kWrongMethod},
      {"DELETE with the token", guarded,
       {.method = "DELETE", .cookies = "px3_jeton=" + token}, Verdict::kWrongMethod},
      {"nothing", guarded, {.host = "atelier:8080"}, Verdict::kNeedToken},
      {"the cookie", guarded, {.cookies = "px3_jeton=" + token}, Verdict::kServe},
      {"the cookie among others", guarded,
       {.cookies = "a=1; px3_jeton=" + token + "; b=2"}, Verdict::kServe},
      {"a cookie of another name", guarded, {.cookies = "xpx3_jeton=" + token},
       Verdict::kNeedToken},
      {"a wrong cookie", guarded, {.cookies = "px3_jeton=" + token + "x"}, Verdict::kNeedToken},
      {"a prefix of the token", guarded, {.cookies = "px3_jeton=" + token.substr(0, 10)},
       Verdict::kNeedToken},
      {"the token in the address", guarded, {.tokenParameter = token}, Verdict::kKeepToken},
      {"a wrong token in the address, a right cookie", guarded,
       {.tokenParameter = "faux", .cookies = "px3_jeton=" + token}, Verdict::kNeedToken},
      {"an empty token in the address", guarded, {.tokenParameter = ""}, Verdict::kNeedToken},
      {"a bearer", guarded, {.authorization = "Bearer " + token}, Verdict::kServe},
      {"a wrong bearer", guarded, {.authorization = "Bearer x" + token}, Verdict::kNeedToken},
      {"basic", guarded, {.authorization = "Basic " + token}, Verdict::kNeedToken},
  };
  for (const Case& c : cases) EXPECT_EQ(Decide(c.rules, c.request), c.verdict) << c.what;
  // A token given on the default address is asked there too.
  EXPECT_EQ(Decide(RulesFor({}, token), {.host = "127.0.0.1:8080"}), Verdict::kNeedToken);
}

TEST(BoardAccess, TokensAndCookies) {
  EXPECT_TRUE(SameToken("abcdefghijklmnop", "abcdefghijklmnop"));
  // This pair differs in the last character only and the next in length only, so the comparison
  // must cover both.
  EXPECT_FALSE(SameToken("abcdefghijklmnoq", "abcdefghijklmnop"));
  EXPECT_FALSE(SameToken("abcdefghijklmno", "abcdefghijklmnop"));
  EXPECT_FALSE(SameToken("", ""));  // no token is never a token
  // Blanks around names and values are dropped, and a part without an equals sign is passed over.
  EXPECT_EQ(CookieValue(" a=1 ;px3_jeton = T ; b", "px3_jeton"), "T");
  EXPECT_EQ(CookieValue("a=1", "px3_jeton"), "");
  const std::string cookie = TokenCookie("T");
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(cookie.rfind("px3_jeton=T;", 0), 0u);
  EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
  EXPECT_NE(cookie.find("SameSite=Strict"), std::string::npos);
}

TEST(BoardAccess, TokenFiles) {
  px3::testing::ScratchDir scratch;
  struct Case {
    const char* content;
    const char* token;  // nullptr: refused, with this in the problem
    const char* problem;
  };
  // The accepted rows show that blanks around the first line go and later lines are ignored. The 5
  // characters of "court" are too few, an inner space is refused like the signs + / =, and an
  // empty file is reported as unreadable.
  for (const Case& c : {Case{"0123456789abcdef\n", "0123456789abcdef", ""},
                        Case{"  a-b.c_d~0123456789 \r\nsecond line\n", "a-b.c_d~0123456789", ""},
                        Case{"court\n", nullptr, "jeton trop court"},
                        Case{"0123456789abcdef+/=\n", nullptr, "lettres, chiffres"},
                        Case{"0123456789 abcdef\n", nullptr, "lettres, chiffres"},
                        Case{"", nullptr, "fichier illisible"}}) {
    const std::filesystem::path file = scratch.path() / "jeton";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read; trunc removes the previous row's content.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
    const TokenRead read = ReadTokenFile(file);
    if (c.token) {
      EXPECT_EQ(read.token, c.token);
      EXPECT_EQ(read.problem, "");
    } else {
      EXPECT_EQ(read.token, "");
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
      // An empty needle is found in every string, so for the empty file the search is for a
      // control byte instead.
      EXPECT_EQ(read.problem.find(c.content[0] ? c.content : "\x01"), std::string::npos)
          << "the file's content is not said";
    }
  }
  EXPECT_NE(ReadTokenFile(scratch.path() / "absent").problem.find("illisible"), std::string::npos);
}

}  // namespace
}  // namespace px3::board
