/*
 * Computes SHA-256 digests through two libcrypto functions looked up at run time. The first call
 * of Sha256Hex makes Loaded open the library and find both; the pointers then serve later calls,
 * and a failed load is kept too.
 */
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
  // decltype does not evaluate its operand, so naming the OpenSSL functions here takes their types
  // without making px3 link to libcrypto.
  decltype(&EVP_Digest) digest = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
};

const Crypto& Loaded() {
  static const Crypto crypto = [] {
    Crypto loaded{.library = LoadSharedLibrary("libcrypto.so.3", "libssl3")};
    loaded.digest = LibraryFunction<decltype(EVP_Digest)>(loaded.library, "EVP_Digest");
    loaded.sha256 = LibraryFunction<decltype(EVP_sha256)>(loaded.library, "EVP_sha256");
    return loaded;
  }();
  return crypto;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  const Crypto& crypto = Loaded();
  if (!crypto.digest || !crypto.sha256)
    throw std::runtime_error(crypto.library.problem.empty() ? "SHA-256 absent de libcrypto"
                                                            : crypto.library.problem);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (crypto.digest(bytes.data(), bytes.size(), digest.data(), &size, crypto.sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 indisponible");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: a byte 0xa7 gives "a7", and the 32 bytes of a digest give 64 characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace px3::journal
