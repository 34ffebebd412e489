#include "journal/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "platform/process/shared_library.h"

namespace px3::journal {
namespace {

// libcrypto, loaded at the first digest rather than at every start: its
// relocations alone cost more than the rest of a start of px3.
struct Crypto {
  SharedLibrary library;
  decltype(&EVP_Digest) digest = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&EVP_MD_CTX_new) newContext = nullptr;
  decltype(&EVP_MD_CTX_free) freeContext = nullptr;
  decltype(&EVP_DigestInit_ex) init = nullptr;
  decltype(&EVP_DigestUpdate) update = nullptr;
  decltype(&EVP_DigestFinal_ex) final = nullptr;
};

const Crypto& Loaded() {
  static const Crypto crypto = [] {
    Crypto loaded{.library = LoadSharedLibrary("libcrypto.so.3", "libssl3")};
    loaded.digest = LibraryFunction<decltype(EVP_Digest)>(loaded.library, "EVP_Digest");
    loaded.sha256 = LibraryFunction<decltype(EVP_sha256)>(loaded.library, "EVP_sha256");
    loaded.newContext = LibraryFunction<decltype(EVP_MD_CTX_new)>(loaded.library, "EVP_MD_CTX_new");
    loaded.freeContext =
        LibraryFunction<decltype(EVP_MD_CTX_free)>(loaded.library, "EVP_MD_CTX_free");
    loaded.init = LibraryFunction<decltype(EVP_DigestInit_ex)>(loaded.library, "EVP_DigestInit_ex");
    loaded.update =
        LibraryFunction<decltype(EVP_DigestUpdate)>(loaded.library, "EVP_DigestUpdate");
    loaded.final =
        LibraryFunction<decltype(EVP_DigestFinal_ex)>(loaded.library, "EVP_DigestFinal_ex");
    return loaded;
  }();
  return crypto;
}

const Crypto& Usable() {
  const Crypto& crypto = Loaded();
  if (!crypto.digest || !crypto.sha256 || !crypto.newContext || !crypto.freeContext ||
      !crypto.init || !crypto.update || !crypto.final)
    throw std::runtime_error(crypto.library.problem.empty() ? "SHA-256 absent de libcrypto"
                                                            : crypto.library.problem);
  return crypto;
}

std::string HexOf(const unsigned char* digest, unsigned int size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  const Crypto& crypto = Usable();
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (crypto.digest(bytes.data(), bytes.size(), digest.data(), &size, crypto.sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 indisponible");
  return HexOf(digest.data(), size);
}

Sha256::Sha256() {
  const Crypto& crypto = Usable();
  context_ = crypto.newContext();
  if (context_ == nullptr ||
      crypto.init(static_cast<EVP_MD_CTX*>(context_), crypto.sha256(), nullptr) != 1) {
    crypto.freeContext(static_cast<EVP_MD_CTX*>(context_));
    throw std::runtime_error("SHA-256 indisponible");
  }
}

Sha256::~Sha256() { Loaded().freeContext(static_cast<EVP_MD_CTX*>(context_)); }

void Sha256::Add(std::string_view bytes) {
  Loaded().update(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size());
}

std::string Sha256::Hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (Loaded().final(static_cast<EVP_MD_CTX*>(context_), digest.data(), &size) != 1)
    throw std::runtime_error("SHA-256 indisponible");
  return HexOf(digest.data(), size);
}

}  // namespace px3::journal
