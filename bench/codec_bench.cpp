// Decoding and encoding the whole image, as every load, save, print and
// programming does. Figure, as a ratio: per_byte_pause, how many operations
// fit in the 4 ms pause before each byte on the line (what a programming
// spends anyway for every byte it sends).
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "image/codec.h"

namespace px3 {
namespace {

// Runs `operation` as the benchmark's loop and reports it against the pause.
template <typename Operation>
void AgainstBytePause(benchmark::State& state, Operation operation) {
  constexpr double kBytePauseSeconds = 0.004;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) operation();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["per_byte_pause"] = kBytePauseSeconds * static_cast<double>(state.iterations()) / seconds;
}

EepromImage RandomImage() {
  std::mt19937 random(42);
  EepromImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  return image;
}

void BM_DecodeImage(benchmark::State& state) {
  const EepromImage image = RandomImage();
  RadioConfig config;
  AgainstBytePause(state, [&] {
    DecodeImage(image, config);
    benchmark::DoNotOptimize(config);
  });
}
BENCHMARK(BM_DecodeImage);

void BM_EncodeImage(benchmark::State& state) {
  RadioConfig config;
  EepromImage image = RandomImage();
  DecodeImage(image, config);
  AgainstBytePause(state, [&] {
    EncodeImage(config, image);
    benchmark::DoNotOptimize(image);
  });
}
BENCHMARK(BM_EncodeImage);

void BM_DecodeThenEncode(benchmark::State& state) {
  EepromImage image = RandomImage();
  RadioConfig config;
  AgainstBytePause(state, [&] {
    DecodeImage(image, config);
    EncodeImage(config, image);
    benchmark::DoNotOptimize(image);
  });
}
BENCHMARK(BM_DecodeThenEncode);

}  // namespace
}  // namespace px3
