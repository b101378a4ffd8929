// What the lexicon costs a tool: reading and checking the file once (time,
// the memory it keeps, and the growth of the process's resident memory on
// the first load), and one word asked of it.
#include "LexiconFile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

const std::string File = LUMVARDA_LEXICON_FILE;

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

void load(benchmark::State &state)
{
    const long before = residentKilobytes();
    LoadedLexicon first = LoadLexicon(File);
    if (!first.lexicon) {
        state.SkipWithError(Describe(first).c_str());
        return;
    }
    state.counters["resident growth (KiB)"] = static_cast<double>(residentKilobytes() - before);
    state.counters["held (KiB)"] = static_cast<double>(first.lexicon->bytesHeld()) / 1024;
    state.counters["words"] = static_cast<double>(first.lexicon->size());
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadLexicon(File));
}
BENCHMARK(load)->Unit(benchmark::kMillisecond);

// A word it holds, one with endings it reads, one it holds no reading of.
void ask(benchmark::State &state, const char *word)
{
    const LoadedLexicon loaded = LoadLexicon(File);
    if (!loaded.lexicon) {
        state.SkipWithError(Describe(loaded).c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.lexicon->rightSpelling(word));
}
BENCHMARK_CAPTURE(ask, held, "ruhsat");
BENCHMARK_CAPTURE(ask, withEndings, "ruhsatlarimizdan");
BENCHMARK_CAPTURE(ask, unknown, "xabarchilarimizdagi");

} // namespace

BENCHMARK_MAIN();
