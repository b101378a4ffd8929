// The words mode: one answer per word, from the command line or a line of
// standard input each.
#include "WordsMode.h"

#include "LookUpWord.h"
#include "Messages.h"
#include "ReadInput.h"
#include "WordJudge.h"
#include "WritersWord.h"

#include <cerrno>
#include <string>

namespace {

constexpr std::string_view NotFound = "So`rov topilmadi!";

// Prints the answer to one word; returns whether the list holds it.
bool answerWord(std::string_view word, bool exact, WordJudge &judge, std::FILE *out)
{
    const std::string answer = exact ? std::string(LookUpWord(word)) : judge.answer(WordOfALine(word));
    Print(out, answer.empty() ? NotFound : std::string_view(answer));
    Print(out, "\n");
    return !answer.empty();
}

// Cuts the pieces read into lines, without their line ends. A line longer
// than any word is kept only to the limit and marked so.
class Lines {
public:
    template <typename LineFunction>
    void add(std::span<const char> piece, LineFunction line)
    {
        for (char c : piece) {
            if (c == '\n') {
                line(std::string_view(m_current), m_tooLong);
                m_current.clear();
                m_tooLong = false;
            } else if (m_current.size() < Longest) {
                m_current += c;
            } else {
                m_tooLong = true;
            }
        }
    }

    template <typename LineFunction>
    void finish(LineFunction line)
    {
        if (!m_current.empty() || m_tooLong)
            line(std::string_view(m_current), m_tooLong);
    }

private:
    static constexpr std::size_t Longest = 4096;
    std::string m_current;
    bool m_tooLong = false;
};

} // namespace

int RunWords(std::span<const std::string_view> words, bool exact, const CommandStreams &streams, const WordSource *more)
{
    bool allFound = true;
    WordJudge judge(nullptr, more);
    if (!words.empty()) {
        for (std::string_view word : words)
            allFound = answerWord(word, exact, judge, streams.out) && allFound;
        return allFound ? StatusFine : StatusFound;
    }
    const auto answerLine = [&](std::string_view line, bool tooLong) {
        if (tooLong) {
            Print(streams.out, NotFound);
            Print(streams.out, "\n");
            allFound = false;
        } else {
            allFound = answerWord(line, exact, judge, streams.out) && allFound;
        }
    };
    Lines lines;
    const bool read = ForEachPiece(streams.in, PieceEnd::AnyLineEnd, [&](std::span<char> piece, bool) { lines.add(piece, answerLine); }, [&] {
        // The answers so far go out before the next read may wait, so that a
        // program that talks to this one a word at a time gets each answer.
        return std::fflush(streams.out) == 0;
    });
    if (!read) {
        Complain(streams, "-", ErrorText(errno));
        return StatusTrouble;
    }
    lines.finish(answerLine);
    return allFound ? StatusFine : StatusFound;
}
