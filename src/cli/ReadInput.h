#pragma once

// Reading an input to its end, in pieces that end at a line end: the one read
// loop of both modes.

#include <functional>
#include <span>

// Reads `fd` to its end in pieces that end at a line end (or, for a line
// longer than the buffer, inside it, where no word is cut: `insideALine`)
// and hands each to `piece`. `goOn` is called before each read, which may
// wait; when it returns false, reading stops, successfully. Returns false on
// a read error, with errno set.
// With WholeWords, pieces end where the word core's piece reader says
// (PieceReader.h): no rule of the check looks across a cut.
enum class PieceEnd { AnyLineEnd, WholeWords };
bool ForEachPiece(int fd, PieceEnd end, const std::function<void(std::span<char> piece, bool insideALine)> &piece,
                  const std::function<bool()> &goOn);
