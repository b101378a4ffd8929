// The word scanner: where the words of a text are, piece by piece.
#include "WordScanner.h"

#include "NotProse.h"
#include "TextUnits.h"
#include "WritersWord.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>


namespace {

std::string_view view(std::span<const char> text)
{
    return {text.data(), text.size()};
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The end of the run between blanks that starts at `at`, over the breaks of
// a word by a hyphen at a line's end. `afterABreak`: the run began in the
// last piece, which ended with a hyphen or inside the line end or the indent
// after one (the rest of which may start this piece).
std::size_t runEnd(std::span<const char> piece, std::size_t at, bool afterABreak)
{
    const auto skipIndent = [&](std::size_t i) {
        while (i < piece.size() && isSpace(piece[i]))
            ++i;
        return i;
    };
    if (afterABreak) {
        at += at < piece.size() && piece[at] == '\r';
        at += at < piece.size() && piece[at] == '\n';
        at = skipIndent(at);
    }
    for (;;) {
        while (at < piece.size() && BlankAt(view(piece), at) == 0)
            ++at;
        std::size_t resume = at;
        resume += resume < piece.size() && piece[resume] == '\r';
        if (at == 0 || piece[at - 1] != '-' || resume == piece.size() || piece[resume] != '\n')
            return at;
        at = skipIndent(resume + 1);
    }
}

// The start of the run between blanks that ends `piece`, over the breaks of
// a word by a hyphen at a line's end (the last one perhaps cut after its
// "\r" or its indent); the piece's end when it ends in a blank that ends no
// such break.
std::size_t tailRunStart(std::span<const char> piece, std::size_t from)
{
    std::size_t start = piece.size();
    for (;;) {
        while (start > from && BlankBefore(view(piece), start) == 0)
            --start;
        std::size_t back = start;
        while (back > from && isSpace(piece[back - 1]))
            --back;
        const bool atEnd = back == piece.size() || std::all_of(piece.begin() + back, piece.end(), isSpace);
        if (back > from && piece[back - 1] == '\n') {
            --back;
            back -= back > from && piece[back - 1] == '\r';
        } else if (!(atEnd && back > from && piece[back - 1] == '\r')) {
            return start;
        } else {
            --back;
        }
        if (back == from || piece[back - 1] != '-')
            return start;
        start = back;
    }
}

// Whether `piece` ends inside a line end (or the indent after it).
bool endsAfterALineEnd(std::span<const char> piece)
{
    std::size_t end = piece.size();
    while (end > 0 && isSpace(piece[end - 1]))
        --end;
    return end > 0 && (piece[end - 1] == '\n' || piece[end - 1] == '\r');
}

} // namespace

void WordScanner::setPiece(std::span<const char> piece, bool endsInsideALine)
{
    m_pieceOffset += m_piece.size();
    m_piece = piece;
    m_at = 0;
    m_runEnd = 0;
    // A byte order mark that starts the text is no character of it (editors
    // hide it), unlike one inside it.
    if (!piece.empty() && std::exchange(m_atTextStart, false)
        && std::string_view(piece.data(), piece.size()).starts_with(ByteOrderMarkBytes))
        m_at = ByteOrderMarkBytes.size();
    // The run between blanks that crosses a cut is left alone on both sides:
    // whether it is prose (a link? a path?) is not known from a part of it.
    m_leadRunEnd = m_runGoesOn == RunGoesOn::No ? 0 : runEnd(piece, m_at, m_runGoesOn == RunGoesOn::AfterABreak);
    m_tailRunStart = endsInsideALine ? tailRunStart(piece, m_at) : piece.size();
    m_runGoesOn = m_tailRunStart == piece.size() ? RunGoesOn::No
                  : endsAfterALineEnd(piece) || piece.back() == '-' ? RunGoesOn::AfterABreak
                                                 : RunGoesOn::InsideARun;
}

bool WordScanner::notProse(std::size_t start, std::size_t end)
{
    const char before = start > 0 ? m_piece[start - 1] : ' ';
    const char after = end < m_piece.size() ? m_piece[end] : ' ';
    // Letters joined to digits or underscores: a name in code, not a word.
    const auto codeCharacter = [](char c) { return (c >= '0' && c <= '9') || c == '_'; };
    if (codeCharacter(before) || codeCharacter(after))
        return true;
    if (!JoinsCode(before) && !JoinsCode(after))
        return false;
    if (start >= m_runEnd) {
        std::size_t runStart = start;
        while (runStart > 0 && BlankBefore(view(m_piece), runStart) == 0)
            --runStart;
        m_runEnd = end;
        while (m_runEnd < m_piece.size() && BlankAt(view(m_piece), m_runEnd) == 0)
            ++m_runEnd;
        m_runIsNotProse = IsNotProse(std::string_view(m_piece.data() + runStart, m_runEnd - runStart));
    }
    return m_runIsNotProse;
}

namespace {

// Where a word that reaches the apostrophe sign or hyphen `sign` at `at`
// goes on: at the word unit after it, or, after a hyphen at a line's end,
// at the next line's first one after its indent (then `column` is that
// unit's column). None when the word ends before the sign.
struct GoesOn {
    std::size_t at;
    std::size_t column = 0; // on the next line; 0 when on the same one
};
std::optional<GoesOn> goesOnAfter(const char *text, std::size_t size, std::size_t at, const TextUnit &sign)
{
    const std::size_t after = at + sign.length;
    if (sign.kind == UnitKind::Hyphen) {
        std::size_t resume = after;
        resume += resume < size && text[resume] == '\r';
        if (resume < size && text[resume] == '\n') {
            std::size_t indent = 1;
            for (++resume; resume < size && (text[resume] == ' ' || text[resume] == '\t'); ++resume)
                indent = text[resume] == '\t' ? AfterTab(indent) : indent + 1;
            if (resume < size && IsWordUnit(UnitAt(text + resume, size - resume).kind))
                return GoesOn{resume, indent};
        }
    }
    if (after < size && IsWordUnit(UnitAt(text + after, size - after).kind))
        return GoesOn{after};
    return std::nullopt;
}

} // namespace

// From the word unit at `at` to the word's end: its letters, the signs
// between them, a line-end hyphen's break, and a final "oʻ"'s or "gʻ"'s
// sign. Moves `at`, `line` and `column` past it; returns whether it has an
// "x" or "h".
bool WordScanner::scanWord(ScannedWord &word, std::size_t &at, std::size_t &line, std::size_t &column) const
{
    const char *text = m_piece.data();
    const std::size_t size = m_piece.size();
    TextUnit unit = UnitAt(text + at, size - at);
    bool decisive = false;
    char last = 0;
    for (;;) {
        word.listable = word.listable && unit.kind == UnitKind::Letter;
        word.invalid = word.invalid || unit.kind == UnitKind::Invalid;
        last = text[at];
        decisive = decisive || IsDecisiveLetter(last);
        at += unit.length;
        ++column;
        // Most of a text: a run of ASCII letters.
        const std::size_t runStart = at;
        unsigned char bits = 0;
        for (unsigned char b = 0; at < size && (b = AsciiLetterBits[static_cast<unsigned char>(text[at])]) != 0; ++at)
            bits |= b;
        if (at != runStart) {
            column += at - runStart;
            last = text[at - 1];
            decisive = decisive || (bits & DecisiveBit) != 0;
        }
        if (at == size)
            return decisive;
        const TextUnit next = UnitAt(text + at, size - at);
        if (IsWordUnit(next.kind)) {
            unit = next;
            continue;
        }
        if (next.kind != UnitKind::Apostrophe && next.kind != UnitKind::Hyphen)
            return decisive;
        if (const std::optional<GoesOn> on = goesOnAfter(text, size, at, next)) {
            if (on->column != 0) {
                ++line;
                column = on->column;
                word.broken = true;
            } else {
                ++column;
            }
            at = on->at;
            unit = UnitAt(text + at, size - at);
            continue;
        }
        // The "oʻ" and "gʻ" that end a word.
        const char l = static_cast<char>(last | 0x20);
        if (next.kind == UnitKind::Apostrophe && (l == 'o' || l == 'g')) {
            at += next.length;
            ++column;
        }
        return decisive;
    }
}

std::optional<ScannedWord> WordScanner::next()
{
    const char *text = m_piece.data();
    const std::size_t size = m_piece.size();
    std::size_t at = m_at;
    // In locals, which no store to the text may change.
    std::size_t line = m_line;
    std::size_t column = m_column;
    while (at < size) {
        const TextUnit unit = UnitAt(text + at, size - at);
        if (unit.kind == UnitKind::Newline) {
            ++line;
            column = 1;
            ++at;
            continue;
        }
        if (!IsWordUnit(unit.kind)) {
            column = text[at] == '\t' ? AfterTab(column) : column + 1;
            at += unit.length;
            continue;
        }
        const std::size_t start = at;
        ScannedWord word{{}, line, column, m_pieceOffset + start, true, false, false, false, false};
        const bool decisive = scanWord(word, at, line, column);
        word.cut = start < m_leadRunEnd || start >= m_tailRunStart;
        word.text = m_piece.subspan(start, at - start);
        // Only a word that a check may judge is weighed as prose.
        word.judged = word.listable && !word.cut && decisive && !notProse(start, at);
        m_at = at;
        m_line = line;
        m_column = column;
        return word;
    }
    m_at = at;
    m_line = line;
    m_column = column;
    return std::nullopt;
}
