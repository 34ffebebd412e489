/*
 * Moves bytes between two threads through two atomic positions. Equal positions mean empty, so one
 * cell stays unused to tell full from empty. Each side writes or reads its cell before publishing
 * its own position with release, and the other side's acquire load relies on that order.
 */
#include "link/ring_buffer.h"

namespace px3 {

bool RingBuffer::Put(std::uint8_t byte) {
  const std::size_t write = write_.load(std::memory_order_relaxed);
  const std::size_t next = Next(write);
  // With write at 999 and read at 0, next wraps to 0 and the ring is full.
  if (next == read_.load(std::memory_order_acquire)) return false;
  cells_[write] = byte;
  write_.store(next, std::memory_order_release);
  return true;
}

std::optional<std::uint8_t> RingBuffer::Take() {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  if (read == write_.load(std::memory_order_acquire)) return std::nullopt;
  const std::uint8_t byte = cells_[read];
  read_.store(Next(read), std::memory_order_release);
  return byte;
}

bool RingBuffer::PutFront(std::uint8_t byte) {
  const std::size_t read = read_.load(std::memory_order_relaxed);
  const std::size_t previous = Previous(read);
  if (previous == write_.load(std::memory_order_acquire)) return false;
  cells_[previous] = byte;
  read_.store(previous, std::memory_order_release);
  return true;
}

void RingBuffer::Clear() {
  // Moves the read position, so it belongs to the consumer.
  read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
}

bool RingBuffer::empty() const {
  return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
}

std::size_t RingBuffer::size() const {
  const std::size_t read = read_.load(std::memory_order_acquire);
  const std::size_t write = write_.load(std::memory_order_acquire);
  // After a wrap, read 998 and write 3 give 3 + 1000 - 998 = 5.
  return write >= read ? write - read : write + kCells - read;
}

}  // namespace px3
