#pragma once

// A text, piece by piece, into the words that a check judges: the scanner
// finds where each word starts and ends (with its line, column and offset),
// the TextChecker has the WordJudge judge it.

#include <cstddef>
#include <optional>
#include <span>

// One word of a piece, as the scanner found it.
struct ScannedWord {
    std::span<const char> text;
    std::size_t line;   // 1-based
    std::size_t column; // 1-based, in characters, with tab stops every 8
    std::size_t offset; // in bytes, from the start of the whole text
    // ASCII letters with apostrophe signs and hyphens only: a word that the
    // list may hold.
    bool listable;
    // Only part of the word is in this piece: it went on from the last piece
    // or goes on in the next.
    bool cut;
    // The word holds bytes that are not UTF-8.
    bool invalid;
    // The word is broken by a hyphen at a line's end: `text` holds the hyphen,
    // the line break and the next line's indent, and `line` and `column` are
    // those of its first part.
    bool broken;
    // What a check judges: a listable word, not cut, with an "x" or "h", and
    // prose: no part of a link, a host name, an e-mail address, a handle or a
    // path, nor joined to digits or underscores.
    bool judged;
};

// Words are runs of letters (of any alphabet, with the marks that sit on
// them or are invisible inside a word, control characters, and bytes that
// are not UTF-8) with
// the apostrophe signs and hyphens that stand between letters, and an
// apostrophe sign after a final "o" or "g". A hyphen at a line's end joins
// the word to the next line's first. A byte order mark that starts the text
// is no part of it.
class WordScanner {
public:
    // The text starts at this offset and line of a larger one, after its
    // start: a byte order mark there is a character. Before the first piece.
    void startAt(std::size_t offset, std::size_t line)
    {
        m_pieceOffset = offset;
        m_line = line;
        m_atTextStart = offset == 0;
    }

    // `piece` is the next part of the text, as the piece reader cuts it
    // (PieceReader.h): at a line end that no rule looks across, or at the
    // end of the text, unless `endsInsideALine`: then every word of the run
    // between blanks that crosses the cut (with a word broken by a hyphen at
    // the line's end) is marked as cut, here and in the next piece.
    void setPiece(std::span<const char> piece, bool endsInsideALine = false);

    // The next word of the piece; none at the piece's end.
    std::optional<ScannedWord> next();

private:
    bool notProse(std::size_t start, std::size_t end);
    bool scanWord(ScannedWord &word, std::size_t &at, std::size_t &line, std::size_t &column) const;

    // Whether the last piece ended inside a run between blanks, and how.
    enum class RunGoesOn { No, InsideARun, AfterABreak };

    std::span<const char> m_piece;
    std::size_t m_at = 0;
    std::size_t m_pieceOffset = 0; // of the piece's first byte in the whole text
    std::size_t m_line = 1;
    std::size_t m_column = 1;
    bool m_atTextStart = true;
    RunGoesOn m_runGoesOn = RunGoesOn::No;
    std::size_t m_leadRunEnd = 0;   // the end of that run's rest in this piece
    std::size_t m_tailRunStart = 0; // the start of the run that this piece's cut crosses
    std::size_t m_runEnd = 0;       // the end of the last run between blanks weighed as prose
    bool m_runIsNotProse = false;
};
