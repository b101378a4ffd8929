#pragma once

// The one judgement of a word, for every tool: a word as written in, a
// Judgement out. The judge reads the word in the list's letters
// (WritersWord), whole and as stems with endings (WordForms), and asks the
// list's rows, then a second source of words when one is given
// (WordSource); a word that no reading holds may still be a compound
// (part by part) or end in an apostrophe sign that closes a quote. Ignored
// words, note rows and words of their own are never reported.
// TextChecker (TextCheck.h) judges the words of a text with it; the words
// mode prints answer().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IgnoredWords;
class JudgedWords;

// A second source of words (the lexicon), asked once for a whole word after
// the list's rows have read it: it corrects a word that no reading of theirs
// holds, and a word that it holds as right is right.
class WordSource {
public:
    // The right spelling of `spelling` (the list's letters: lower case, the
    // backquote for every apostrophe sign), as long as it and differing only
    // in "x" and "h" letters, by the source's own readings of it (its stems
    // with endings); empty when the source does not hold it.
    virtual std::string_view rightSpelling(std::string_view spelling) const = 0;

protected:
    ~WordSource() = default;
};

// The bytes [at, at + length) of the judged text are wrong; `right` (as
// long, only "x" and "h" letters changed, in the writer's case and signs)
// is their correction.
struct WrongPart {
    std::size_t at;
    std::size_t length;
    std::string right;
    bool bySource = false; // corrected by the second source (the lexicon), not the rows
};

struct Judgement {
    enum class Verdict : std::uint8_t {
        Unknown, // no reading of the word is held
        Right,   // held, and right (or never reported: a note row, a word of its own)
        Wrong,   // `wrong` says where and how
        Ignored, // wrong, but the writer asked to leave it alone
    };
    Verdict verdict = Verdict::Unknown;
    std::vector<WrongPart> wrong; // in order; empty unless Wrong
};

class WordJudge {
public:
    // Both, when given, must outlive the judge; `ignored` may change between
    // calls (a list read again).
    explicit WordJudge(const IgnoredWords *ignored = nullptr, const WordSource *more = nullptr);
    ~WordJudge();
    WordJudge(const WordJudge &) = delete;
    WordJudge &operator=(const WordJudge &) = delete;

    // A word as the scanner finds it in a text: letters, apostrophe signs and
    // hyphens. The reference stays valid until the next call.
    const Judgement &judge(std::string_view word);

    // A word broken by a hyphen at a line's end: `text` holds the hyphen,
    // the line break and the next line's indent. Judged joined ("ja-" and
    // "hon" as "jahon"), failing that with its hyphen where the hyphen is the
    // word's own: the hyphenated word reads whole ("xilma-" and "xillar"), or
    // each of its parts with an "x" or "h" is held. One WrongPart at most,
    // over the whole text.
    const Judgement &judgeBroken(std::string_view text);

    // "xar" before a word that only "har" (every) can qualify ("xar kuni"):
    // the correction of `word`, empty when there is none.
    std::string harBefore(std::string_view word, std::string_view next) const;
    // Whether a word after `word` may show it to be "har" (a typist holds it
    // until that word ends).
    bool mayBeHar(std::string_view word) const;

    // What the words mode prints for one word: the answer of the row that
    // holds it whole, in the writer's case and signs (a note row with its
    // note); failing that the word with its wrong parts corrected, or as it
    // is when it is right; empty when the list holds no reading of it.
    std::string answer(std::string_view word);

    // The word with the judgement's corrections made.
    static std::string Corrected(std::string_view word, const Judgement &judgement);

private:
    friend class JudgedWords;
    struct Reading;
    Reading read(std::string_view written) const;
    Judgement judgeUncached(std::string_view word) const;
    // Whether a source holds `word`, whole, or (a compound) any or every part.
    bool holds(std::string_view word, bool everyPart) const;
    const Judgement &withoutIgnored(std::string_view word, const Judgement &judgement);

    const IgnoredWords *m_ignored;
    const WordSource *m_more;
    std::unique_ptr<JudgedWords> m_judged;
    Judgement m_last;
};
