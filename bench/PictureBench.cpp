// Cost of decoding the main window's background picture, paid at every start.
#include "JpegDecoder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

void BM_DecodeBackground(benchmark::State &state)
{
    std::ifstream file(LUMVARDA_PICTURE_FILE, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJpeg(bytes));
}

} // namespace

BENCHMARK(BM_DecodeBackground)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
