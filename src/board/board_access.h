#pragma once
// Who may read the board: GET (and HEAD) only; on the default loopback
// address only pages asked for by that address's own names (a page of
// another site that a browser is made to load under a name it controls is
// refused); anywhere else, and whenever a token is given, only with the
// token: once in the address (/?jeton=...), after which a cookie
// (HttpOnly, SameSite=Strict) keeps it, or as "Authorization: Bearer ..."
// for the workshop's monitoring. Tokens are compared in constant time.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace px3::board {

inline constexpr std::string_view kTokenCookie = "px3_jeton";
inline constexpr std::string_view kTokenParameter = "jeton";
inline constexpr std::size_t kShortestToken = 16;

// Where the board listens: "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:80".
struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 8080;
  // The default loopback names, where no token is needed.
  bool Loopback() const;
};
struct ListenParse {
  std::optional<ListenAddress> address = {};
  std::string problem = {};  // French
};
ListenParse ParseListen(std::string_view text);

struct AccessRules {
  std::string token = {};  // empty: none needed
  // The Host headers accepted when no token is needed; empty: any.
  std::vector<std::string> hosts = {};
};

// The rules of a board listening at `address` with `token` (empty: none
// given, which only the default loopback address allows).
AccessRules RulesFor(const ListenAddress& address, const std::string& token);

// What a request brings to be judged.
struct RequestFacts {
  std::string method = "GET";
  std::optional<std::string> tokenParameter = {};  // ?jeton=
  std::string cookies = {};        // the Cookie header
  std::string authorization = {};  // the Authorization header
  std::string host = {};           // the Host header
};

enum class Verdict {
  kServe,
  kKeepToken,   // the token given in the address: set the cookie, send to the address without it
  kNeedToken,   // 401
  kWrongMethod, // 405
  kWrongHost,   // 403
};

Verdict Decide(const AccessRules& rules, const RequestFacts& request);

// The Set-Cookie header's value that keeps `token`.
std::string TokenCookie(const std::string& token);
// The value of the cookie `name` in a Cookie header; empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);
// Whether two tokens are the same, in a time that tells nothing of them.
bool SameToken(std::string_view given, std::string_view expected);

struct TokenRead {
  std::string token = {};
  std::string problem = {};  // French, naming the file
};
// The token a file holds: its first line, at least kShortestToken
// characters among letters, digits and - . _ ~ (it travels in addresses
// and cookies).
TokenRead ReadTokenFile(const std::filesystem::path& file);

}  // namespace px3::board
