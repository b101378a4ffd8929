#pragma once

// An open document and its wrong words, kept as the client edits it: each
// change replaces bytes of the Document, and only the lines it touched (and
// one on either side, and the lines that the check reads with them) are
// checked again by the word core's TextChecker, whose WordJudge leaves the
// ignored words out. Markdown's parts that are no prose are blanked in a copy
// that is checked instead; a change reads it again from the block around it
// to the first block after it that starts with nothing open.

#include "Document.h"

#include <cstddef>
#include <string>
#include <vector>

class WordJudge;

struct WrongWord {
    std::size_t offset; // in bytes, from the text's start
    std::string wrong;
    std::string right;
    bool bySource; // corrected by the lexicon, not the list's rows
    // Kept as the lines before it change, so that publishing costs no
    // counting of characters.
    Position start, end;
    // Its diagnostic as last published, of which the first `sentRange`
    // bytes are its range, written for the line `sentLine`: a change
    // elsewhere leaves it as it was sent.
    std::string sent;
    std::size_t sentRange = 0;
    std::size_t sentLine = 0;
};

class CheckedDocument {
public:
    CheckedDocument(std::string text, bool markdown, WordJudge &judge, PositionEncoding encoding);

    const Document &document() const { return m_document; }
    // Ordered by offset.
    const std::vector<WrongWord> &wrongWords() const { return m_words; }
    template <typename Function>
    void forEachWrongWord(Function function) const
    {
        for (const WrongWord &word : m_words)
            function(word);
    }
    template <typename Function>
    void forEachWrongWord(Function function)
    {
        for (WrongWord &word : m_words)
            function(word);
    }

    // Those with bytes in [from, to), ordered by offset; for an empty range
    // (a cursor) those it touches, at their start or end too.
    std::vector<WrongWord> wrongWordsIn(std::size_t from, std::size_t to) const;

    void replace(std::size_t from, std::size_t to, std::string_view text);
    void replaceAll(std::string text);
    // After the judge's ignored words changed.
    void checkAgain() { checkAll(); }

private:
    bool readWithTheNext(std::size_t line) const;
    bool isBlank(std::size_t line) const;
    // Where a top-level block starts at `line` or before it, with nothing
    // open before it, as the text was last read.
    std::size_t blockStartAtOrBefore(std::size_t line) const;
    // The first line from `line` on that starts such a block, before and
    // after a change that moved it by `moved` bytes; or none.
    std::size_t blockStartFrom(std::size_t line, std::ptrdiff_t moved) const;
    void replaceMarkdown(std::size_t from, std::size_t to, std::string_view text);
    void moveWordsAfter(std::size_t from, std::size_t to, std::size_t inserted, std::size_t linesBefore);
    void checkAll();
    // Checks the lines [firstLine, lastLine] again.
    void checkLines(std::size_t firstLine, std::size_t lastLine);

    Document m_document;
    bool m_markdown;
    WordJudge *m_judge;
    std::string m_blanked; // Markdown's text as it is checked
    // A reference definition makes links of text anywhere: then the whole
    // text is read again at each change.
    bool m_mayDefineLinks = false;
    PositionEncoding m_encoding;
    std::vector<WrongWord> m_words;
};
