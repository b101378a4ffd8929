#pragma once

// The word core as a page's text needs it: the answer to one word, and the
// wrong words of a text, with the words that the writer told the extension
// to leave alone (its storage holds them; they come here one a line).
// Text is UTF-8; offsets are bytes.

#include "IgnoredWords.h"
#include "WordJudge.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The answer of the list's rows to `query`, byte for byte, as the window
// gives it; empty when no row accepts it.
std::string_view AnswerTo(std::string_view query);

class PageWords {
public:
    PageWords()
        : m_judge(&m_ignored)
    {}

    void setIgnored(std::string_view lines);
    const IgnoredWords &ignored() const { return m_ignored; }

    // One wrong word of a text: the text's bytes [offset, offset +
    // length) are replaced by `right` (as long) to fix it.
    struct Found {
        std::size_t offset;
        std::size_t length;
        std::string right;
    };
    std::vector<Found> wrongWordsIn(std::string_view text);

private:
    IgnoredWords m_ignored;
    WordJudge m_judge;
};
