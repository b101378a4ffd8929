// The text check and its fixer on arbitrary bytes: --fix changes nothing but
// "x" and "h" letters (keeping their case), a fixed text checked again has
// nothing to report, and a text cut inside a line (as a long line is read)
// is fixed no differently except at the word across the cut. Also the
// words mode's reading of the same bytes as one word.
#include "TextCheck.h"
#include "WordJudge.h"
#include "ReadInPieces.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

class Counter final : public CheckReceiver {
public:
    void found(const Finding &f) override
    {
        ++findings;
        corrections.push_back({f.offset, std::string(f.wrong), std::string(f.right)});
        if (f.wrong.size() != f.right.size() || f.wrong == f.right)
            fail("a finding whose correction is not a change of letters", std::string(f.wrong));
    }
    void invalidText(std::size_t) override {}

    [[noreturn]] static void fail(const char *what, const std::string &text)
    {
        std::fprintf(stderr, "%s: \"%s\"\n", what, text.c_str());
        std::abort();
    }

    std::size_t findings = 0;
    std::vector<Correction> corrections;
};

bool isH(char c)
{
    return c == 'h' || c == 'H';
}
bool isX(char c)
{
    return c == 'x' || c == 'X';
}
bool isUpper(char c)
{
    return c == 'H' || c == 'X';
}

// Checks `text` and applies every finding to it.
std::size_t checkAll(std::string &text)
{
    Counter counter;
    TextChecker checker(counter);
    checker.check(text);
    if (ApplyCorrections(text, 0, counter.corrections) != counter.findings)
        Counter::fail("a finding that is not the text's", text);
    return counter.findings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string original(reinterpret_cast<const char *>(data), size);

    std::string fixed = original;
    checkAll(fixed);
    for (std::size_t i = 0; i < size; ++i) {
        const char before = original[i], after = fixed[i];
        if (before != after && !((isH(before) && isX(after)) || (isX(before) && isH(after))))
            Counter::fail("--fix changed more than an x or h letter", original);
        if (before != after && isUpper(before) != isUpper(after))
            Counter::fail("--fix changed a letter's case", original);
    }
    std::string again = fixed;
    if (checkAll(again) != 0 || again != fixed)
        Counter::fail("a fixed text has something to report", fixed);

    // In two pieces, cut anywhere as inside a line: the words across the cut
    // are left alone, the others found as in the whole text.
    if (size > 1) {
        const std::size_t cut = data[0] % size;
        Counter counter;
        TextChecker checker(counter);
        checker.check(std::string_view(original).substr(0, cut), true);
        checker.check(std::string_view(original).substr(cut));
        std::string pieces = original;
        ApplyCorrections(pieces, 0, counter.corrections);
        for (std::size_t i = 0; i < size; ++i) {
            if (pieces[i] != original[i] && pieces[i] != fixed[i])
                Counter::fail("a text in pieces was fixed differently", original);
        }
    }

    // As a reader with a small buffer cuts it: the same findings, unless a
    // cut had to be inside a line.
    {
        Counter counter;
        TextChecker checker(counter);
        const bool inside = ReadInPieces(original, size > 0 ? 1 + data[0] % 64 : 1, [&](std::string_view piece, bool insideALine) {
            checker.check(piece, insideALine);
        });
        std::string pieces = original;
        ApplyCorrections(pieces, 0, counter.corrections);
        if (!inside && pieces != fixed)
            Counter::fail("a text read in pieces was fixed differently", original);
    }

    WordJudge judge;
    const std::string answer = judge.answer(original);
    if (!answer.empty() && answer.size() < original.size())
        Counter::fail("an answer shorter than its word", original);
    return 0;
}
