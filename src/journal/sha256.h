#pragma once
// SHA-256 from the distribution's libcrypto (OpenSSL), as lower-case hex;
// the library is loaded at the first digest. Throws std::runtime_error
// (French) when it cannot be.
#include <string>
#include <string_view>

namespace px3::journal {

std::string Sha256Hex(std::string_view bytes);

// The same over bytes given piece by piece, so that a large text need not
// be held whole.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  // The digest of everything added; the object is then spent.
  std::string Hex();

 private:
  void* context_;  // EVP_MD_CTX
};

}  // namespace px3::journal
