#pragma once

// The text check: a text, piece by piece, into words (WordScanner), each
// judged by the WordJudge (WordJudge.h); each wrong one is handed to a
// CheckReceiver as a Finding. The check only reports: ApplyCorrections
// makes the corrections that a caller chose.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class WordJudge;
class WordScanner;

// One word that the list holds with the other letter.
struct Finding {
    std::size_t line;   // 1-based
    std::size_t column; // 1-based, in characters, with tab stops every 8 (as GNU tools count)
    std::string_view wrong;
    std::string_view right; // as long as `wrong`, with only "x" and "h" letters changed
    // The byte offset of the word's first byte from the start of the whole
    // text (across pieces, a leading byte order mark counted): the text's
    // bytes [offset, offset + wrong.size()) are `wrong`, and replacing them
    // with `right` is the fix. A word broken by a hyphen at a line's end is
    // one finding, at its first part: `wrong` and `right` then hold the
    // hyphen, the line break and the next line's indent as they are.
    std::size_t offset = 0;
    bool bySource = false; // corrected by the second source (the lexicon), not the rows
};

class CheckReceiver {
public:
    virtual void found(const Finding &finding) = 0;
    // Once for each line that holds bytes that are not UTF-8.
    virtual void invalidText(std::size_t line) = 0;

protected:
    ~CheckReceiver() = default;
};

// Where the text that a check reads starts in a larger one (the lines of a
// document checked again): the offset and the line of its first byte, which
// is at a line's start. Only the larger text's own start may hold a byte
// order mark that is no character of it.
struct TextStart {
    std::size_t offset = 0;
    std::size_t line = 1;
};

// Checks a text piece by piece. Of the scanner's words (see WordScanner.h)
// it judges those of ASCII letters: a word that touches a non-ASCII letter,
// a combining mark, an invisible sign (soft hyphen, zero-width space,
// joiner) or a byte that is not UTF-8 is no word of the list and is left
// alone.
class TextChecker {
public:
    TextChecker(CheckReceiver &receiver, WordJudge &judge, TextStart start = {});
    // With a judge of its own, which ignores no word.
    explicit TextChecker(CheckReceiver &receiver);
    ~TextChecker();
    TextChecker(const TextChecker &) = delete;
    TextChecker &operator=(const TextChecker &) = delete;

    // `piece` is the next part of the text, cut where NextPiece says
    // (PieceReader.h): at a line end that no rule looks across, or at the end
    // of the text, unless `endsInsideALine`: then the words of the run
    // between blanks that crosses the cut are left alone on both sides.
    // Returns whether anything in the piece was found.
    bool check(std::string_view piece, bool endsInsideALine = false);

private:
    struct Pending;
    void report(std::string_view wrong, std::string_view right, std::size_t line, std::size_t column,
                std::size_t offset, bool bySource = false);

    CheckReceiver &m_receiver;
    std::unique_ptr<WordJudge> m_ownJudge;
    WordJudge &m_judge;
    std::unique_ptr<WordScanner> m_scanner;
    std::size_t m_lineWarned = 0; // the last line reported as not UTF-8
    bool m_found = false;
};

// A finding kept, for a caller that chooses which to apply.
struct Correction {
    std::size_t offset;
    std::string wrong;
    std::string right;
};

// The findings of a whole text, in order.
std::vector<Correction> CorrectionsIn(std::string_view text, WordJudge &judge);

// Makes each of `corrections` (ordered, not overlapping) that lies inside
// `piece`, which starts at byte `pieceOffset` of the text, whose bytes there
// are still its `wrong`. Returns how many it made.
std::size_t ApplyCorrections(std::span<char> piece, std::size_t pieceOffset, std::span<const Correction> corrections);

// The word that a writer typed at [at, at + length) of `run` (the stretch
// of text since the last blank, the character that ended the word after
// it), as the check reads it there: with each of the check's words in that
// stretch judged and corrected; as typed when nothing in it is wrong.
std::string CorrectedInRun(WordJudge &judge, std::string_view run, std::size_t at, std::size_t length);

// Whether what follows `end` (the character that ended a typed word) in its
// run may still change how the check reads the word: a sign that may join it
// to a link, an address or a path.
bool WordWaitsForItsRun(std::string_view end);
