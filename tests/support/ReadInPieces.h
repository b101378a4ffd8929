#pragma once

// A text fed to a check as a reader with a buffer of `bufferSize` bytes
// feeds it, each cut where the piece reader (PieceReader.h) puts it.

#include "PieceReader.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

// Calls `check(piece, insideALine)` for each piece; returns whether any cut
// was inside a line (where the words across it are left alone).
template <typename Check>
bool ReadInPieces(std::string_view text, std::size_t bufferSize, Check check)
{
    std::size_t start = 0, read = 0;
    bool anyInside = false;
    for (bool ended = false; !ended;) {
        const std::size_t got = std::min(bufferSize - (read - start), text.size() - read);
        ended = got == 0 && read == text.size();
        read += got;
        const std::string_view buffer = text.substr(start, read - start);
        const PieceCut cut = NextPiece(buffer, buffer.size() == bufferSize, ended);
        if (cut.size == 0)
            continue;
        check(buffer.substr(0, cut.size), cut.insideALine);
        anyInside = anyInside || cut.insideALine;
        start += cut.size;
    }
    return anyInside;
}
