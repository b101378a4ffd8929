#pragma once

// The lexicon: Uzbek words with "x" or "h" beyond the list's rows, made from
// Cyrillic text by tools/lexicon/ and installed apart (LexiconFile.h finds
// and reads it). Lexicon::Parse checks its bytes once; rightSpelling()
// answers a word from its lines, and from its words with the endings of
// LexiconEndings.h, a surname's ending, a compound's "-xona" or "-xo`r",
// or "be-"/"bo-" before a word of the list or of the lexicon.

#include "WordJudge.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Lexicon final : public WordSource {
public:
    // Bounds on what Parse accepts, far above the lexicon made here.
    static constexpr std::size_t MaxBytes = std::size_t{8} << 20;
    static constexpr std::size_t MaxLines = 400000;

    // The lexicon in `bytes`, or nothing with `problem` set ("line 12: ..."):
    // a first line "# lumvarda-lexicon 1", comment lines ("#"), then one line
    // for each word, ordered by the word with "x" and "h" alike: its
    // spellings, separated by a blank, each after "+" (the right spelling, to
    // which the word's other spellings are corrected; alone on its line) or
    // "=" (a word of its own, which corrects nothing). Spellings are in the
    // list's letters (lower case, "`" and "-"), of 2 to 64, each with "x" or
    // "h" where the others have the other letter.
    static std::optional<Lexicon> Parse(std::string bytes, std::string &problem);

    // The right spelling of `spelling` (in the list's letters), as long as it
    // and differing in "x" and "h" only: `spelling` itself when it is right;
    // empty when the lexicon holds no reading of it. The view stays valid
    // until the next call; a lexicon answers one caller at a time.
    std::string_view rightSpelling(std::string_view spelling) const override;

    // The number of words (lines) it holds.
    std::size_t size() const { return m_lines.size(); }
    // The memory it holds, in bytes.
    std::size_t bytesHeld() const
    {
        return sizeof *this + m_bytes.capacity() + m_lines.capacity() * sizeof m_lines[0] + m_answer.capacity();
    }

private:
    enum class Found : std::uint8_t { None, Right, Corrected };
    // The word whose spellings `spelling` is one of: Right (a spelling of
    // the line), Corrected (into `m_answer`'s first spelling.size() bytes
    // from `at`), or None.
    Found find(std::string_view spelling, std::size_t at) const;
    std::string_view line(std::size_t index) const;
    bool readStem(std::string_view word, std::size_t at) const;
    bool readHeld(std::string_view word, std::size_t at) const;

    std::string m_bytes;
    std::vector<std::uint32_t> m_lines; // where each word's line starts in m_bytes
    mutable std::string m_answer;
};
