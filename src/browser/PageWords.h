#pragma once

// The word core as a page's text needs it: the answer to one word, the wrong
// words of a text, and the judgement of the word that a key ends. This is the
// one file of the browser's side that calls the core, so that the extension
// follows the core's interface in one place. Text is UTF-8; offsets are bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The words that the writer told the extension to leave alone. The
// extension's storage holds them; they come here one a line.
class PageIgnoreList {
public:
    void setLines(std::string_view lines);
    bool contains(std::string_view word) const;

private:
    std::unordered_set<std::string> m_words;
};

// The answer of the list's rows to `query`, byte for byte; empty when no row
// accepts it.
std::string_view AnswerTo(std::string_view query);

// One wrong word of a text: the text's bytes [offset, offset + length) are
// replaced by `right` (as long) to fix it.
struct PageFinding {
    std::size_t offset;
    std::size_t length;
    std::string right;
};

std::vector<PageFinding> WrongWordsIn(std::string_view text, const PageIgnoreList &ignored);

// Whether `c` (one character) belongs to a word as a writer types it, and
// whether it is a blank (the end of the stretch that the check reads a word
// in).
bool ContinuesAWord(std::string_view c);
bool IsBlankCharacter(std::string_view c);

// `token` (the text since the last blank, the word just ended and the
// character that ended it), with its last word set right; empty when the
// check would leave it.
std::string CorrectedToken(std::string_view token);
