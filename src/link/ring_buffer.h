#pragma once
// A first-in first-out queue of bytes over 1000 cells, holding at most 999
// unread bytes. One producer moves only the write position and one consumer
// only the read position, so the receive ring can be filled by the serial
// handler's thread while the program empties it, without a lock.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace px3 {

class RingBuffer {
 public:
  static constexpr std::size_t kCells = 1000;
  static constexpr std::size_t kCapacity = kCells - 1;

  RingBuffer() = default;
  RingBuffer(const RingBuffer&) = delete;
  RingBuffer& operator=(const RingBuffer&) = delete;

  // Producer side: appends the byte; false when the ring is full (the byte is
  // dropped and the content kept).
  bool Put(std::uint8_t byte);

  // Consumer side.
  std::optional<std::uint8_t> Take();
  // Puts a byte back in front, so that the next Take returns it; false when
  // the ring is full. Only for a ring that no other thread fills (the
  // transmit ring).
  bool PutFront(std::uint8_t byte);
  // Drops every unread byte.
  void Clear();

  bool empty() const;
  std::size_t size() const;

 private:
  static std::size_t Next(std::size_t pos) { return pos + 1 == kCells ? 0 : pos + 1; }
  static std::size_t Previous(std::size_t pos) { return pos == 0 ? kCells - 1 : pos - 1; }

  std::array<std::uint8_t, kCells> cells_{};
  std::atomic<std::size_t> read_{0};
  std::atomic<std::size_t> write_{0};
};

}  // namespace px3
