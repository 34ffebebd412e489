/*
 * Gathers a whole text in memory under a byte limit, from a named file or an open stream. Both
 * readers keep up to limit + 1 bytes, since the extra byte is what tells a text of exactly the
 * limit from a longer one. A refused or failed read hands back no bytes, only an outcome and a
 * reason.
 */
#include "platform/files/bounded_read.h"

#include <array>
#include <cerrno>

#include "platform/files/regular_file.h"

namespace px3 {
namespace {

BoundedText TooLarge(std::size_t limit) {
  return {BoundedText::kTooLarge, {}, "plus de " + SizeText(limit)};
}

}  // namespace

std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMega = 1024 * 1024;
  // Nothing is rounded: 2048 gives "2 ko", but 1536 is no whole number of ko and gives "1536
  // octets".
  if (bytes >= kMega && bytes % kMega == 0) return std::to_string(bytes / kMega) + " Mo";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " ko";
  return std::to_string(bytes) + " octets";
}

BoundedText ReadBoundedFile(const std::filesystem::path& path, std::size_t limit) {
  const OpenedFile opened = OpenRegularFileForReading(path, limit);
  if (opened.outcome == OpenedFile::kTooLarge) return TooLarge(limit);
  if (!opened.ok()) return {BoundedText::kUnreadable, {}, opened.Reason()};
  BoundedText text{BoundedText::kRead, {}, {}};
  // The file may grow while it is read.
  const int error = ReadChunks(opened.file, [&](std::string_view chunk) {
    // With a limit of 10 and 8 bytes held, a longer chunk adds only 3, making 11; returning false
    // then ends ReadChunks with 0, so the size check below reports the excess.
    text.bytes.append(chunk.substr(0, limit + 1 - text.bytes.size()));
    return text.bytes.size() <= limit;
  });
  if (error != 0) return {BoundedText::kUnreadable, {}, SystemErrorText(error)};
  if (text.bytes.size() > limit) return TooLarge(limit);
  return text;
}

BoundedText ReadBoundedStream(std::istream& in, std::size_t limit) {
  BoundedText text{BoundedText::kRead, {}, {}};
  std::array<char, 65536> buffer;
  while (in && text.bytes.size() <= limit) {
    const std::size_t wanted = std::min(buffer.size(), limit + 1 - text.bytes.size());
    in.read(buffer.data(), static_cast<std::streamsize>(wanted));
    text.bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  // A stream that ends short sets eof and fail, not bad, so a normal end passes here.
  if (in.bad()) return {BoundedText::kUnreadable, {}, SystemErrorText(EIO)};
  if (text.bytes.size() > limit) return TooLarge(limit);
  return text;
}

}  // namespace px3
