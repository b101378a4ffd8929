#pragma once

// Keys in a page's field, edits out. The extension's content script tells the
// typist, before a key goes into the field, the text before the caret; the
// typist answers with the edit to make first (the word that the key ends, set
// right, or a correction taken back), which the script makes through the
// page's own editing path before it lets the key through or drops it.

#include "PageWords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Replace `before`'s UTF-16 units [start, end) with `text` (UTF-8). Positions
// are the page's, so that the script moves no byte offsets.
struct FieldEdit {
    std::size_t start;
    std::size_t end;
    std::string text;
};

class FieldTypist {
public:
    explicit FieldTypist(const PageIgnoreList &ignored)
        : m_ignored(ignored)
    {}

    // A key that types `end` (one character; "\n" for Enter) is about to go
    // in after `before`. When it ends a word that the list holds with the
    // other letter, the edit sets that word right; the key then goes in.
    std::optional<FieldEdit> wordEnds(std::string_view before, std::string_view end);

    // Backspace, with `before` before the caret. Right after a correction it
    // takes the correction back (the word as typed, its end kept) and the key
    // is dropped; the word is not set right again at that place.
    std::optional<FieldEdit> backspace(std::string_view before);

    // Any other key, a click, another field: nothing is left to take back.
    void otherKey() { m_last.reset(); }
    void forget();

private:
    struct Correction {
        std::string typed;
        std::string shown;
        std::string end;
    };

    const PageIgnoreList &m_ignored;
    std::optional<Correction> m_last;
    std::string m_leftAlone; // the text that stood before a correction's end when it was taken back
};

// UTF-16 units of UTF-8 text, as a page counts positions.
std::size_t Utf16Length(std::string_view utf8);
