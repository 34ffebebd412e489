#pragma once
// SHA-256 from the distribution's libcrypto (OpenSSL), as lower-case hex;
// the library is loaded at the first digest. Throws std::runtime_error
// (French) when it cannot be.
#include <string>
#include <string_view>

namespace px3::journal {

std::string Sha256Hex(std::string_view bytes);

}  // namespace px3::journal
