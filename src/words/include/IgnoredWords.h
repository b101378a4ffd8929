#pragma once

// The words a writer told every tool to leave alone, in memory: what a line
// of the list is, and the set of words, compared in the list's form (any
// case, any apostrophe sign). No file here: IgnoreList.h reads and writes
// the shared file; the browser keeps its list in its own storage.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

class IgnoredWords {
public:
    // At most this many words are taken; the rest are not.
    static constexpr std::size_t MaxWords = 50000;

    // The word that one line of a list holds, in the list's form; empty when
    // the line holds none (a comment, two words, a blank line).
    static std::string WordOfLine(std::string_view line);

    // A word broken by a hyphen at a line's end (as a finding shows it) on
    // one line, without the break: "ja-\nhon" is "jahon". Any other text as
    // it is.
    static std::string Unbroken(std::string_view word);

    // Each line of `bytes` that holds a word (up to MaxWords in all).
    void insertLines(std::string_view bytes);
    // False when `word` (Unbroken) is no word or the list is full.
    bool insert(std::string_view word);

    bool contains(std::string_view word) const;
    std::size_t size() const { return m_words.size(); }

    // `bytes` (a list's lines) with `word` added on a line of its own.
    static std::string WithWord(std::string bytes, std::string_view word);

private:
    std::unordered_set<std::string> m_words;
};
