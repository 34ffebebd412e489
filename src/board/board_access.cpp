/*
 * Turns a listening address and an optional token into rules, then judges requests against them.
 * ParseListen reads the address, ReadTokenFile the token, RulesFor combines the two into an
 * AccessRules, and Decide applies that to the facts of one request, keeping nothing between calls.
 * The rules work in one of two modes: with a token the Host header is not looked at, and without
 * one it is the only test after the method. Settings that cannot be used come back as French text
 * in `problem`.
 */
#include "board/board_access.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "journal/sha256.h"

namespace px3::board {
namespace {

bool TokenCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool ListenAddress::Loopback() const {
  return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

ListenParse ParseListen(std::string_view text) {
  const auto refused = [&](std::string_view why) {
    return ListenParse{.problem = "adresse d'écoute incorrecte : " + std::string(why) +
                                  " (ex. : 127.0.0.1:8080, [::1]:8080, 0.0.0.0:8080)"};
  };
  std::string host;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    // For "[::1]:8080" the bracket closes at index 4, so the host is the 3 characters "::1" and
    // the port starts at index 6. The host is kept without its brackets, the form Loopback
    // compares.
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':')
      return refused("[ADRESSE]:PORT attendu");
    host = std::string(text.substr(1, close - 1));
    port = text.substr(close + 2);
  } else {
    // Splitting at the last colon makes "::1:8080" give the host "::1", whose own colons then
    // reveal an IPv6 address written without brackets.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return refused("ADRESSE:PORT attendu");
    host = std::string(text.substr(0, colon));
    port = text.substr(colon + 1);
    if (host.find(':') != std::string::npos) return refused("une adresse IPv6 s'écrit entre [ ]");
  }
  if (host.empty()) return refused("adresse absente");
  for (char c : host)
    if (!(TokenCharacter(c) || c == ':')) return refused("caractère inattendu dans l'adresse");
  int number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc{} || end != port.data() + port.size() || number < 1 ||
      number > 65535)
    return refused("port de 1 à 65535 attendu");
  return {.address = ListenAddress{.host = host, .port = number}};
}

AccessRules RulesFor(const ListenAddress& address, const std::string& token) {
  AccessRules rules{.token = token};
  // With a token, `hosts` stays empty, since Decide consults it only when there is none.
  if (!token.empty()) return rules;
  const std::string port = ":" + std::to_string(address.port);
  for (const std::string name : {"127.0.0.1", "localhost", "[::1]"}) {
    rules.hosts.push_back(name + port);
    // Browsers leave the default HTTP port out of the Host header, so on port 80 the bare name has
    // to match too.
    if (address.port == 80) rules.hosts.push_back(name);
  }
  return rules;
}

Verdict Decide(const AccessRules& rules, const RequestFacts& request) {
  if (request.method != "GET" && request.method != "HEAD") return Verdict::kWrongMethod;
  if (rules.token.empty()) {
    if (rules.hosts.empty()) return Verdict::kServe;
    for (const std::string& host : rules.hosts)
      if (request.host == host) return Verdict::kServe;
    return Verdict::kWrongHost;
  }
  // A token in the address settles the matter alone: a wrong one is refused even if the cookie
  // holds the right one.
  if (request.tokenParameter)
    return SameToken(*request.tokenParameter, rules.token) ? Verdict::kKeepToken
                                                           : Verdict::kNeedToken;
  if (SameToken(CookieValue(request.cookies, kTokenCookie), rules.token)) return Verdict::kServe;
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view authorization = request.authorization;
  if (authorization.substr(0, kBearer.size()) == kBearer &&
      SameToken(Trimmed(authorization.substr(kBearer.size())), rules.token))
    return Verdict::kServe;
  return Verdict::kNeedToken;
}

std::string TokenCookie(const std::string& token) {
  return std::string(kTokenCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
}

// Walks the pairs between semicolons, and the first one with that name wins: "a=1; px3_jeton=abc"
// gives "abc" for px3_jeton. A piece without an equals sign is skipped.
std::string CookieValue(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const std::size_t end = header.find(';');
    const std::string_view pair = Trimmed(header.substr(0, end));
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && Trimmed(pair.substr(0, equals)) == name)
      return std::string(Trimmed(pair.substr(equals + 1)));
    if (end == std::string_view::npos) break;
    header.remove_prefix(end + 1);
  }
  return {};
}

bool SameToken(std::string_view given, std::string_view expected) {
  // An empty expected token matches nothing, not even an empty one given, so an absent cookie
  // cannot pass for a match.
  if (expected.empty()) return false;
  // Digests of the same length, compared whole: the time depends on
  // neither token's content nor on how much of it matches.
  const std::string a = journal::Sha256Hex(given);
  const std::string b = journal::Sha256Hex(expected);
  // Gathers the differing bits of every position instead of stopping at the first mismatch; it
  // stays 0 only if all positions agree.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0 && a.size() == b.size();
}

TokenRead ReadTokenFile(const std::filesystem::path& file) {
  const std::string where = "jeton " + file.string();
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {.problem = where + " : fichier illisible"};
  // getline leaves the carriage return of a CRLF file in the line. It has to go before Trimmed,
  // which removes only spaces and tabs and would stop at it.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string_view token = Trimmed(line);
  if (token.size() < kShortestToken)
    return {.problem = where + " : jeton trop court (au moins " +
                       std::to_string(kShortestToken) + " caractères)"};
  for (char c : token)
    if (!TokenCharacter(c))
      return {.problem = where + " : lettres, chiffres et - . _ ~ seulement"};
  return {.token = std::string(token)};
}

}  // namespace px3::board
