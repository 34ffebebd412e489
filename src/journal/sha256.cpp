/*
 * Hashes a whole buffer in one OpenSSL call and spells the digest out as text, throwing when the
 * library refuses.
 */
#include "journal/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace px3::journal {

std::string Sha256Hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 unavailable");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    // High nibble first: byte 0x3f gives "3f", and 0x05 keeps its leading zero.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace px3::journal
