#pragma once
// How a read of the set ended. A read ends well only when every byte of the
// image arrived, each once; any caller (the screens, the command line) maps
// the other ends onto its own reports, and takes the image read only when
// it is complete.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/programmed_bytes.h"

namespace px3 {

enum class ReadEnd {
  kComplete,      // every byte of the image arrived, each once
  kAborted,       // a stop asked (Esc on the screens, a signal)
  kNoAnswer,      // "LECTURE" got no positive answer in time, or the set fell silent
  kBadChecksum,   // a record whose checksum is wrong ("NOOK")
  kTooLong,       // a record of more data bytes than a record holds ("NOOK")
  kNotARecord,    // a line that is neither a record nor the end ("NOOK")
  kOutsideImage,  // a record with no byte in the image ("NOOK")
  kConflict,      // a byte sent again with another value ("NOOK")
  kBytesMissing,  // the end came before every byte of the image
};

struct ReadResult {
  ReadEnd end = ReadEnd::kNoAnswer;
  // kOutsideImage: the record's address; kConflict: the byte's.
  std::uint32_t address = 0;
  // kBytesMissing: the first run of missing bytes (radio addresses) and
  // how many bytes are missing in all.
  ImageRange firstMissing{};
  std::size_t missingBytes = 0;

  bool complete() const { return end == ReadEnd::kComplete; }
  bool operator==(const ReadResult&) const = default;
};

// Why a read that received records failed, in French (UTF-8) for the
// command line ("lecture incomplète : adresses B610 à B61F non reçues");
// empty for a complete read and for the ends that the link's own report
// already says (abandoned, not answered).
std::string ReadProblemText(const ReadResult& result);

}  // namespace px3
