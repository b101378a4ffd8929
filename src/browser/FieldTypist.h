#pragma once

// Keys in a page's field, edits of the field out: the input method's Typist
// (src/ibus) decides, as it does for every program of the desktop (it is
// given the text before the caret, and edits only what stands there as it
// typed it), and this adapter turns its reply into an edit of that text. The
// extension's content script tells it each key before the key goes in, with
// the field's text before the caret; it makes the edit through the page's
// own editing path, then lets the key through or drops it.

#include "Typist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Replace `before`'s UTF-16 units [start, end) with `text` (UTF-8): the
// page's own positions, so that the script moves no byte offsets.
struct FieldEdit {
    std::size_t start;
    std::size_t end;
    std::string text;
};

struct FieldReply {
    std::optional<FieldEdit> edit; // made first
    bool dropKey = false;          // the key itself then does nothing
};

class FieldTypist {
public:
    explicit FieldTypist(const IgnoredWords *ignored)
        : m_typist(ignored)
    {
        m_typist.setMode(Typist::Mode::Surrounding);
    }

    // `key` is about to go in after `before`, the field's text before the
    // caret (as much of it as the page gives).
    FieldReply press(const Key &key, std::string_view before);

    // Focus came or went, or the caret moved by other means than keys.
    void reset() { m_typist.reset(); }

private:
    Typist m_typist;
};

// UTF-16 units of UTF-8 text, as a page counts positions.
std::size_t Utf16Length(std::string_view utf8);
