#include "CheckedDocument.h"

#include "Markdown.h"
#include "PieceReader.h"
#include "TextCheck.h"
#include "WordJudge.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

class Collector final : public CheckReceiver {
public:
    explicit Collector(std::vector<WrongWord> &words)
        : m_words(words)
    {}
    void found(const Finding &f) override { m_words.push_back({f.offset, std::string(f.wrong), std::string(f.right), f.bySource, {}, {}, {}, 0, 0}); }
    void invalidText(std::size_t) override {}

private:
    std::vector<WrongWord> &m_words;
};

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// The text as the check reads it. A replacement character stands for bytes
// that were no UTF-8 before they reached the server (JSON holds none): they
// become such bytes again, so that the word they touch is left alone as
// --check leaves it.
void markInvalidText(std::string &copy)
{
    for (std::size_t at = copy.find(Replacement); at != std::string::npos; at = copy.find(Replacement, at + 3))
        copy.replace(at, 3, "\xFF\xFF\xFF");
}

} // namespace

CheckedDocument::CheckedDocument(std::string text, bool markdown, WordJudge &judge, PositionEncoding encoding)
    : m_document(std::move(text))
    , m_markdown(markdown)
    , m_judge(&judge)
    , m_encoding(encoding)
{
    checkAll();
}

void CheckedDocument::checkAll()
{
    m_words.clear();
    if (m_markdown) {
        m_blanked = BlankedMarkdown(m_document.text());
        m_mayDefineLinks = m_document.text().find("]:") != std::string::npos;
    }
    checkLines(0, m_document.lineCount() - 1);
}

std::vector<WrongWord> CheckedDocument::wrongWordsIn(std::size_t from, std::size_t to) const
{
    const bool cursor = from >= to;
    const auto reaches = [&](const WrongWord &w) { return w.offset + w.wrong.size() + (cursor ? 1 : 0) > from; };
    auto at = std::lower_bound(m_words.begin(), m_words.end(), from,
                               [](const WrongWord &w, std::size_t offset) { return w.offset < offset; });
    // The words do not overlap: only the one before may reach `from`.
    if (at != m_words.begin() && reaches(*std::prev(at)))
        --at;
    std::vector<WrongWord> in;
    for (; at != m_words.end() && (cursor ? at->offset <= from : at->offset < to); ++at) {
        in.push_back(*at);
    }
    return in;
}

void CheckedDocument::replaceAll(std::string text)
{
    m_document = Document(std::move(text));
    checkAll();
}

void CheckedDocument::moveWordsAfter(std::size_t from, std::size_t to, std::size_t inserted, std::size_t linesBefore)
{
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(to - from);
    const std::ptrdiff_t lineDelta
        = static_cast<std::ptrdiff_t>(m_document.lineCount()) - static_cast<std::ptrdiff_t>(linesBefore);
    std::erase_if(m_words, [&](const WrongWord &w) { return w.offset + w.wrong.size() > from && w.offset < to; });
    // Those on the lines of the change are found again; the others keep
    // their characters.
    for (WrongWord &w : m_words) {
        if (w.offset >= to) {
            w.offset += delta;
            w.start.line += lineDelta;
            w.end.line += lineDelta;
        }
    }
}

void CheckedDocument::replace(std::size_t from, std::size_t to, std::string_view text)
{
    if (m_markdown)
        return replaceMarkdown(from, to, text);
    const std::size_t linesBefore = m_document.lineCount();
    m_document.replace(from, to, text);
    moveWordsAfter(from, to, text.size(), linesBefore);
    const std::size_t firstLine = m_document.lineOf(from);
    const std::size_t lastLine = m_document.lineOf(from + text.size());
    checkLines(firstLine == 0 ? 0 : firstLine - 1, std::min(lastLine + 1, m_document.lineCount() - 1));
}

bool CheckedDocument::isBlank(std::size_t line) const
{
    const std::string &t = m_document.text();
    for (std::size_t at = m_document.lineStart(line); at < m_document.lineEnd(line); ++at) {
        if (t[at] != ' ' && t[at] != '\t')
            return false;
    }
    return true;
}

namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

// A letter at a line's start after a blank line opens a paragraph when
// nothing is open; it was read as prose if nothing was.
std::size_t CheckedDocument::blockStartAtOrBefore(std::size_t line) const
{
    for (; line > 0; --line) {
        const std::size_t start = m_document.lineStart(line);
        if (isBlank(line - 1) && start < m_blanked.size() && isAsciiLetter(m_blanked[start]))
            break;
    }
    return line;
}

// The text after such a line reads as before the change when the line was
// such a start before it too (`moved` bytes earlier).
std::size_t CheckedDocument::blockStartFrom(std::size_t line, std::ptrdiff_t moved) const
{
    for (; line < m_document.lineCount(); ++line) {
        const std::size_t start = m_document.lineStart(line);
        if (start < m_document.text().size() && isAsciiLetter(m_document.text()[start]) && isBlank(line - 1)
            && isAsciiLetter(m_blanked[start - moved]))
            return line;
    }
    return m_document.lineCount();
}

void CheckedDocument::replaceMarkdown(std::size_t from, std::size_t to, std::string_view text)
{
    const std::size_t first = blockStartAtOrBefore(m_document.lineOf(from));
    const std::size_t restart = m_document.lineStart(first);
    const std::size_t oldSize = m_document.text().size();
    const std::size_t linesBefore = m_document.lineCount();
    m_document.replace(from, to, text);
    moveWordsAfter(from, to, text.size(), linesBefore);
    const std::string &t = m_document.text();
    const std::size_t newSize = t.size();

    // Read from the block of the change to a block after it that starts with
    // nothing open; else to the end.
    std::optional<std::string> blanked;
    std::size_t endLine = m_document.lineOf(from + text.size()) + 2;
    std::size_t end = newSize;
    for (std::size_t tries = 1; !blanked && !m_mayDefineLinks; tries *= 2) {
        endLine = blockStartFrom(endLine, static_cast<std::ptrdiff_t>(newSize - oldSize));
        if (endLine >= m_document.lineCount()) {
            blanked = BlankedMarkdown(std::string_view(t).substr(restart));
            end = newSize;
            break;
        }
        end = m_document.lineStart(endLine);
        blanked = BlankedMarkdownBlocks(std::string_view(t).substr(restart, end - restart));
        endLine += tries; // farther at each try
    }
    if (m_mayDefineLinks || std::string_view(t).substr(restart, end - restart).find("]:") != std::string_view::npos)
        return checkAll();
    m_blanked.replace(restart, end - restart + oldSize - newSize, *blanked);
    const std::size_t lastLine = end == newSize ? m_document.lineCount() - 1 : m_document.lineOf(end) - 1;
    checkLines(first, lastLine);
}

// Whether the check reads `line` and the next as one (PieceReader.h).
bool CheckedDocument::readWithTheNext(std::size_t line) const
{
    const Document &d = m_document;
    return line + 1 < d.lineCount()
           && NeedsTheNextLine(std::span<const char>(d.text().data(), d.lineStart(line + 1)));
}

void CheckedDocument::checkLines(std::size_t firstLine, std::size_t lastLine)
{
    const Document &d = m_document;
    while (firstLine > 0 && readWithTheNext(firstLine - 1))
        --firstLine;
    while (readWithTheNext(lastLine))
        ++lastLine;
    const std::size_t start = d.lineStart(firstLine);
    const std::size_t end = lastLine + 1 < d.lineCount() ? d.lineStart(lastLine + 1) : d.text().size();
    std::erase_if(m_words, [&](const WrongWord &w) { return w.offset >= start && w.offset < end; });

    std::string copy = (m_markdown ? m_blanked : d.text()).substr(start, end - start);
    markInvalidText(copy);
    std::vector<WrongWord> found;
    Collector collector(found);
    TextChecker checker(collector, *m_judge, TextStart{start, firstLine + 1});
    if (!copy.empty())
        checker.check(copy);
    std::size_t counted = start;
    Position reached{d.lineOf(start), 0};
    for (WrongWord &w : found) {
        w.start = d.positionOf(w.offset, m_encoding, counted, reached);
        w.end = d.positionOf(w.offset + w.wrong.size(), m_encoding, w.offset, w.start);
        counted = w.offset + w.wrong.size();
        reached = w.end;
    }
    const auto at = std::lower_bound(m_words.begin(), m_words.end(), start,
                                     [](const WrongWord &w, std::size_t offset) { return w.offset < offset; });
    m_words.insert(at, found.begin(), found.end());
}
