#pragma once

// Where a text read piece by piece is cut for the check (TextChecker): every
// rule that looks across a line end or a cut is here, so that the scanner
// meets whole runs between blanks. The reader of a file or a stream
// (src/cli/ReadInput.cpp) and the editors' server (which checks some lines
// of a document again) both ask it.

#include <cstddef>
#include <span>

// Whether the line that ends `text` (at a line end) goes on into the next
// one for the check: it ends with a word broken by a hyphen ("ja-"), or
// with "xar", which the next line's first word may show to be "har".
bool NeedsTheNextLine(std::span<const char> text);

struct PieceCut {
    std::size_t size = 0;     // 0: read more first
    bool insideALine = false; // for TextChecker::check
};

// Where the next piece of `buffer` (what was read and not checked yet)
// ends: at its last line end that no rule looks across; failing one while
// more may come and `full` is false, nowhere yet. A full buffer with no such
// line end (a line longer than it, or lines that each need the next) is cut
// after its last space or tab, failing that after a character that is no
// part of a word, failing that before its last character, never inside one:
// `insideALine`, the words of the run across the cut are left alone.
// `ended`: nothing follows the buffer.
PieceCut NextPiece(std::span<const char> buffer, bool full, bool ended);
