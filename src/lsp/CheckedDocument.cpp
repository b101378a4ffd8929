#include "CheckedDocument.h"

#include "Markdown.h"
#include "PieceReader.h"
#include "TextCheck.h"
#include "WordJudge.h"

#include <algorithm>
#include <span>

namespace {

class Collector final : public CheckReceiver {
public:
    explicit Collector(std::vector<WrongWord> &words)
        : m_words(words)
    {}
    void found(const Finding &f) override { m_words.push_back({f.offset, std::string(f.wrong), std::string(f.right), f.bySource, {}, {}}); }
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

void CheckedDocument::replace(std::size_t from, std::size_t to, std::string_view text)
{
    // Markdown's blocks may open and close anywhere after a change: its
    // documents are checked whole.
    if (m_markdown) {
        m_document.replace(from, to, text);
        checkAll();
        return;
    }
    const std::size_t linesBefore = m_document.lineCount();
    m_document.replace(from, to, text);
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(to - from);
    const std::ptrdiff_t lineDelta
        = static_cast<std::ptrdiff_t>(m_document.lineCount()) - static_cast<std::ptrdiff_t>(linesBefore);
    std::erase_if(m_words, [&](const WrongWord &w) { return w.offset + w.wrong.size() > from && w.offset < to; });
    // Those on the lines of the change are found again below; the others
    // keep their characters.
    for (WrongWord &w : m_words) {
        if (w.offset >= to) {
            w.offset += delta;
            w.start.line += lineDelta;
            w.end.line += lineDelta;
        }
    }
    const std::size_t firstLine = m_document.lineOf(from);
    const std::size_t lastLine = m_document.lineOf(from + text.size());
    checkLines(firstLine == 0 ? 0 : firstLine - 1, std::min(lastLine + 1, m_document.lineCount() - 1));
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

    // Markdown documents are checked whole, so start is 0 for them.
    std::string copy = m_markdown ? BlankedMarkdown(d.text()) : d.text().substr(start, end - start);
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
