// The one read loop: an input to its end, in pieces that end at a line end.
#include "ReadInput.h"

#include "WordScanner.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

ssize_t readSome(int fd, char *buffer, std::size_t size)
{
    ssize_t got = 0;
    do
        got = ::read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

bool ForEachPiece(int fd, PieceEnd end, const std::function<void(std::span<char> piece, bool insideALine)> &piece,
                  const std::function<bool()> &goOn)
{
    constexpr std::size_t Size = 1 << 18;
    std::vector<char> buffer(Size);
    std::size_t filled = 0;
    for (;;) {
        if (!goOn())
            return true;
        const ssize_t got = readSome(fd, buffer.data() + filled, Size - filled);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        std::size_t cut = filled;
        while (cut > 0 && buffer[cut - 1] != '\n')
            --cut;
        if (end == PieceEnd::WholeWords) {
            std::size_t whole = cut;
            while (whole > 0 && EndsInABrokenWord(std::span<const char>(buffer.data(), whole))) {
                for (--whole; whole > 0 && buffer[whole - 1] != '\n';)
                    --whole;
            }
            // Failing a line end before it, more of the input may end the word.
            if (whole > 0 || filled < Size)
                cut = whole;
        }
        bool insideALine = false;
        if (cut == 0) {
            if (filled < Size)
                continue;
            cut = SafeCutPoint(std::span<const char>(buffer.data(), filled));
            insideALine = true;
        }
        piece(std::span<char>(buffer.data(), cut), insideALine);
        std::memmove(buffer.data(), buffer.data() + cut, filled - cut);
        filled -= cut;
    }
    if (filled > 0)
        piece(std::span<char>(buffer.data(), filled), false);
    return true;
}
