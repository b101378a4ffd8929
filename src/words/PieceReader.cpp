#include "PieceReader.h"

#include "TextUnits.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Whether a rule of the check looks across a cut after `text`: it ends
// (but for spaces) with a word broken by a hyphen at a line's end, or with
// "xar" and blanks, which a word after them may show to be "har".
bool ruleLooksAcross(std::span<const char> text)
{
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1]))
        --end;
    std::size_t hyphen = end;
    if (hyphen > 0 && text[hyphen - 1] == '\n') {
        --hyphen;
        hyphen -= hyphen > 0 && text[hyphen - 1] == '\r';
    } else if (hyphen > 0 && text[hyphen - 1] == '\r' && end == text.size()) {
        --hyphen; // cut between the "\r" and the "\n"
    }
    if (hyphen < end && hyphen >= 2 && text[hyphen - 1] == '-') {
        const auto before = static_cast<unsigned char>(text[hyphen - 2]);
        if (before >= 0x80 || IsWordUnit(AsciiUnitKinds[before]))
            return true;
    }
    while (end > 0 && (isSpace(text[end - 1]) || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return end >= 3 && (text[end - 3] | 0x20) == 'x' && (text[end - 2] | 0x20) == 'a' && (text[end - 1] | 0x20) == 'r';
}

// Where a full buffer with no line end to cut at is cut.
std::size_t cutInsideALine(std::span<const char> text)
{
    // After a blank no run of text is cut, so a link or a path stays whole.
    for (std::size_t cut = text.size(); cut > 0; --cut) {
        if (isSpace(text[cut - 1]) && !ruleLooksAcross(text.first(cut)))
            return cut;
    }
    for (std::size_t cut = text.size(); cut > 0; --cut) {
        const auto byte = static_cast<unsigned char>(text[cut - 1]);
        if (byte < 0x80 && !IsWordUnit(AsciiUnitKinds[byte]) && AsciiUnitKinds[byte] != UnitKind::Apostrophe
            && AsciiUnitKinds[byte] != UnitKind::Hyphen && !ruleLooksAcross(text.first(cut)))
            return cut;
    }
    std::size_t cut = text.size() - 1;
    while (cut > 0 && cut + 4 > text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

bool NeedsTheNextLine(std::span<const char> text)
{
    return !text.empty() && text.back() == '\n' && ruleLooksAcross(text);
}

PieceCut NextPiece(std::span<const char> buffer, bool full, bool ended)
{
    if (ended)
        return {buffer.size(), false};
    std::size_t lastLineEnd = buffer.size();
    while (lastLineEnd > 0 && buffer[lastLineEnd - 1] != '\n')
        --lastLineEnd;
    std::size_t cut = lastLineEnd;
    while (cut > 0 && NeedsTheNextLine(buffer.first(cut))) {
        for (--cut; cut > 0 && buffer[cut - 1] != '\n';)
            --cut;
    }
    if (cut > 0)
        return {cut, false};
    if (!full || buffer.empty())
        return {};
    // A buffer of one character has no place inside it.
    const std::size_t inside = cutInsideALine(buffer);
    return {inside > 0 ? inside : buffer.size(), true};
}
