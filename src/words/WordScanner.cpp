// The word scanner: where the words of a text are, piece by piece.
#include "WordScanner.h"

#include "NotProse.h"
#include "TextUnits.h"
#include "WritersWord.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>


std::size_t SafeCutPoint(std::span<const char> text)
{
    // After a blank no run of text is cut, so a link or a path stays whole.
    for (std::size_t cut = text.size(); cut > 0; --cut) {
        if (text[cut - 1] == ' ' || text[cut - 1] == '\t')
            return cut;
    }
    for (std::size_t cut = text.size(); cut > 0; --cut) {
        const auto byte = static_cast<unsigned char>(text[cut - 1]);
        if (byte < 0x80 && !IsWordUnit(AsciiUnitKinds[byte]) && AsciiUnitKinds[byte] != UnitKind::Apostrophe
            && AsciiUnitKinds[byte] != UnitKind::Hyphen)
            return cut;
    }
    std::size_t cut = text.size() - 1;
    while (cut > 0 && cut + 4 > text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

bool EndsInABrokenWord(std::span<const char> text)
{
    std::size_t end = text.size();
    if (end == 0 || text[end - 1] != '\n')
        return false;
    --end;
    end -= end > 0 && text[end - 1] == '\r';
    if (end < 2 || text[end - 1] != '-')
        return false;
    const auto before = static_cast<unsigned char>(text[end - 2]);
    return before >= 0x80 || IsWordUnit(AsciiUnitKinds[before]);
}

void WordScanner::setPiece(std::span<const char> piece, bool endsInsideALine)
{
    m_pieceOffset += m_piece.size();
    m_piece = piece;
    m_at = 0;
    m_runEnd = 0;
    m_endsInsideALine = endsInsideALine;
    // A byte order mark that starts the text is no character of it (editors
    // hide it), unlike one inside it.
    if (!piece.empty() && std::exchange(m_atTextStart, false)
        && std::string_view(piece.data(), piece.size()).starts_with(ByteOrderMarkBytes))
        m_at = ByteOrderMarkBytes.size();
    m_leaveAlone = std::exchange(m_cutInsideWord, false);
    // The run between blanks that crosses a cut is left alone on both sides:
    // whether it is prose (a link? a path?) is not known from a part of it.
    m_leadRunEnd = 0;
    if (std::exchange(m_runCrossesCut, false)) {
        for (bool afterHyphen = m_runEndsInHyphen;;) {
            while (m_leadRunEnd < piece.size() && !IsBlank(piece[m_leadRunEnd]))
                ++m_leadRunEnd;
            // A hyphen at the line's end: the run goes on after the break.
            if (!(m_leadRunEnd > 0 ? piece[m_leadRunEnd - 1] == '-' : afterHyphen))
                break;
            std::size_t resume = m_leadRunEnd;
            resume += resume < piece.size() && piece[resume] == '\r';
            if (resume == piece.size() || piece[resume] != '\n')
                break;
            for (++resume; resume < piece.size() && (piece[resume] == ' ' || piece[resume] == '\t');)
                ++resume;
            m_leadRunEnd = resume;
        }
    }
    m_tailRunStart = piece.size();
    if (endsInsideALine) {
        for (;;) {
            while (m_tailRunStart > m_at && !IsBlank(piece[m_tailRunStart - 1]))
                --m_tailRunStart;
            // The run may have begun on the line before, broken there by a hyphen.
            std::size_t back = m_tailRunStart;
            while (back > m_at && (piece[back - 1] == ' ' || piece[back - 1] == '\t'))
                --back;
            if (back == m_at || piece[back - 1] != '\n')
                break;
            --back;
            back -= back > m_at && piece[back - 1] == '\r';
            if (back == m_at || piece[back - 1] != '-')
                break;
            m_tailRunStart = back;
        }
        m_runCrossesCut = m_tailRunStart < piece.size();
        m_runEndsInHyphen = m_runCrossesCut && piece.back() == '-';
    }
    if (std::exchange(m_lineFeedEndsBreak, false) && m_at < piece.size() && piece[m_at] == '\n') {
        // The rest of a line-end hyphen's break: its next line's first word is
        // part of the word cut off.
        ++m_at;
        ++m_line;
        m_column = 1;
        m_brokenAtPieceEnd = true;
    }
    if (std::exchange(m_brokenAtPieceEnd, false)) {
        for (; m_at < piece.size() && (piece[m_at] == ' ' || piece[m_at] == '\t'); ++m_at)
            m_column = piece[m_at] == '\t' ? AfterTab(m_column) : m_column + 1;
        m_leaveAlone = true;
    }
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
        while (runStart > 0 && !IsBlank(m_piece[runStart - 1]))
            --runStart;
        m_runEnd = end;
        while (m_runEnd < m_piece.size() && !IsBlank(m_piece[m_runEnd]))
            ++m_runEnd;
        m_runIsNotProse = IsNotProse(std::string_view(m_piece.data() + runStart, m_runEnd - runStart));
    }
    return m_runIsNotProse;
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
        TextUnit unit = UnitAt(text + at, size - at);
        if (unit.kind == UnitKind::Newline) {
            ++line;
            column = 1;
            ++at;
            m_leaveAlone = false;
            continue;
        }
        if (!IsWordUnit(unit.kind)) {
            column = text[at] == '\t' ? AfterTab(column) : column + 1;
            at += unit.length;
            // A word cut off at the end of the last piece may go on after a sign.
            m_leaveAlone = m_leaveAlone && (unit.kind == UnitKind::Apostrophe || unit.kind == UnitKind::Hyphen);
            continue;
        }
        const std::size_t start = at;
        ScannedWord word{{}, line, column, m_pieceOffset + start, true, std::exchange(m_leaveAlone, false), false, false, false};
        bool decisive = false;
        bool brokenAtCut = false;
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
                break;
            const TextUnit next = UnitAt(text + at, size - at);
            if (IsWordUnit(next.kind)) {
                unit = next;
                continue;
            }
            if (next.kind != UnitKind::Apostrophe && next.kind != UnitKind::Hyphen)
                break;
            const std::size_t after = at + next.length;
            if (next.kind == UnitKind::Hyphen) {
                // A word broken at a line's end goes on after the line break
                // and the next line's indent.
                std::size_t resume = after;
                resume += resume < size && text[resume] == '\r';
                if (resume == size && resume > after && m_endsInsideALine) {
                    // Cut between "\r" and "\n": the word may go on after the break.
                    m_lineFeedEndsBreak = true;
                    brokenAtCut = true;
                    break;
                }
                if (resume < size && text[resume] == '\n') {
                    std::size_t indent = 1;
                    for (++resume; resume < size && (text[resume] == ' ' || text[resume] == '\t'); ++resume)
                        indent = text[resume] == '\t' ? AfterTab(indent) : indent + 1;
                    if (resume == size) {
                        // The rest may be in the next piece, or the text ends:
                        // this part stands alone, the next piece's first word
                        // is left alone.
                        m_brokenAtPieceEnd = true;
                        break;
                    }
                    if (resume < size && IsWordUnit(UnitAt(text + resume, size - resume).kind)) {
                        ++line;
                        column = indent;
                        at = resume;
                        word.broken = true;
                        unit = UnitAt(text + at, size - at);
                        continue;
                    }
                }
            }
            if (after == size && m_endsInsideALine) {
                // What follows the sign is in the next piece: the word may go on.
                at = after;
                ++column;
                break;
            }
            if (after < size) {
                const TextUnit following = UnitAt(text + after, size - after);
                if (IsWordUnit(following.kind)) {
                    at = after;
                    ++column;
                    unit = following;
                    continue;
                }
            }
            // The "oʻ" and "gʻ" that end a word.
            const char l = static_cast<char>(last | 0x20);
            if (next.kind == UnitKind::Apostrophe && (l == 'o' || l == 'g')) {
                at = after;
                ++column;
            }
            break;
        }
        if ((at == size && m_endsInsideALine) || brokenAtCut) {
            m_cutInsideWord = true;
            word.cut = true;
        }
        word.cut = word.cut || start < m_leadRunEnd || (m_endsInsideALine && start >= m_tailRunStart);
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
