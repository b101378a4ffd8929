#pragma once

// The text check: a text, piece by piece, into words (WordScanner), each
// read into its stems through the table of endings (WordForms, Endings) and
// looked up in the list (SpellingIndex); each wrong one is corrected in place
// and handed to a CheckReceiver as a Finding.

#include "Endings.h"
#include "OwnWords.h"
#include "WordScanner.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The endings a word may carry after a stem of the list, class by class
// (Endings.h). The manual page lists the same table.
using SuffixGroup = EndingClass;
inline const std::span<const SuffixGroup> &SuffixGroups = EndingClasses;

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
};

class CheckReceiver {
public:
    virtual void found(const Finding &finding) = 0;
    // Once for each line that holds bytes that are not UTF-8.
    virtual void invalidText(std::size_t line) = 0;

protected:
    ~CheckReceiver() = default;
};

// The right spelling of one word by the check's rules, as written; empty
// when the check would not report it (right, unknown, or never reported).
std::string CorrectedWord(std::string_view word);

// The right spelling of one word by the check's rules (the word as written
// when it is right), with its endings as written; empty when the list holds
// no reading of it.
std::string RightSpelling(std::string_view word);

// Checks a text piece by piece and corrects each finding in place.
// Of the scanner's words (see WordScanner.h) it judges those of ASCII letters:
// a word that touches a non-ASCII letter, a combining mark, an invisible sign
// (soft hyphen, zero-width space, joiner) or a byte that is not UTF-8 is no
// word of the list and is left alone.
class TextChecker {
public:
    explicit TextChecker(CheckReceiver &receiver)
        : m_receiver(receiver)
    {}

    // `piece` is the next part of the text. It must end at a line end or at
    // the end of the text, unless `endsInsideALine`: then the word that
    // crosses the cut (if any) is left alone. A piece that ends right after a
    // word broken by a hyphen at a line's end has that part judged alone and
    // the next piece's first word left alone: a reader that can should not
    // cut there (EndsInABrokenWord). Returns whether anything in the piece was
    // corrected.
    bool check(std::span<char> piece, bool endsInsideALine = false);

private:
    void checkWord(const ScannedWord &word);
    void checkBroken(const ScannedWord &word);
    static bool qualifiedByHar(const ScannedWord &xar, const ScannedWord &next);
    bool checkPart(std::span<char> part, std::size_t line, std::size_t column, std::size_t offset);
    void report(std::span<char> word, std::string_view corrected, std::size_t line, std::size_t column,
                std::size_t offset);

    // What the check says of one word; `corrected` is empty when there is
    // nothing to report, and stays valid until the next word is judged.
    struct Judgement {
        std::string_view corrected;
        bool held = false; // the list holds a reading of the word
    };
    // A slot of the table of judged words, small so that the table stays in
    // the cache: the word inline, its correction (rare) beside the table.
    static constexpr std::size_t LongestJudgedInTable = 25;
    struct JudgedSlot {
        std::uint32_t hash = 0;
        std::uint8_t length = 0; // 0: an empty slot
        bool held = false;
        bool corrected = false; // m_corrections holds its correction
        char word[LongestJudgedInTable];
    };
    static constexpr std::size_t JudgedSlots = 131072; // a power of two
    static constexpr std::size_t WordsBeforeTable = 64;
    Judgement judged(std::string_view written);

    CheckReceiver &m_receiver;
    WordScanner m_scanner;
    std::vector<JudgedSlot> m_judged; // by the word's hash, made once many words were judged
    std::unordered_map<std::size_t, std::string> m_corrections; // by the index of its slot in m_judged
    std::string m_scratch;                  // the correction of a word judged outside the table
    std::size_t m_judgedWithoutTable = 0;
    std::size_t m_lineWarned = 0; // the last line reported as not UTF-8
    bool m_corrected = false;
};
