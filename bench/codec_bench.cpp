// Decoding and encoding the whole image, as every load, save, print and
// programming does.
#include <benchmark/benchmark.h>

#include <random>

#include "image/codec.h"

namespace px3 {
namespace {

EepromImage RandomImage() {
  std::mt19937 random(42);
  EepromImage image;
  for (auto& b : image) b = static_cast<std::uint8_t>(random());
  return image;
}

void BM_DecodeImage(benchmark::State& state) {
  const EepromImage image = RandomImage();
  RadioConfig config;
  for (auto _ : state) {
    DecodeImage(image, config);
    benchmark::DoNotOptimize(config);
  }
}
BENCHMARK(BM_DecodeImage);

void BM_EncodeImage(benchmark::State& state) {
  RadioConfig config;
  EepromImage image = RandomImage();
  DecodeImage(image, config);
  for (auto _ : state) {
    EncodeImage(config, image);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_EncodeImage);

void BM_DecodeThenEncode(benchmark::State& state) {
  EepromImage image = RandomImage();
  RadioConfig config;
  for (auto _ : state) {
    DecodeImage(image, config);
    EncodeImage(config, image);
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_DecodeThenEncode);

}  // namespace
}  // namespace px3
