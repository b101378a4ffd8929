#include "Markdown.h"

#include "Document.h"

#include <cmark.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

// What cmark reads as text is copied over a copy of the text in which every
// byte but the line ends is a space: the text of paragraphs and headings,
// link texts and image descriptions. Code, raw HTML, link destinations and
// titles, reference definitions, autolinks and the marks of the syntax stay
// blank. cmark gives each text its line and columns, and its text with
// escapes and entities resolved: the columns are checked against the text
// (they are off after a tab or a lone "\r"), else the text is looked for on
// its line.
class Reader {
public:
    // `source` for the line ends that the blanked copy keeps, `text` as
    // cmark reads it.
    Reader(std::string_view source, std::string text)
        : m_textKept(std::move(text))
        , m_text(m_textKept)
        , m_lines(m_textKept)
        , m_blanked(source.size(), ' ')
    {
        for (std::size_t at = 0; at < source.size(); ++at) {
            if (source[at] == '\n' || source[at] == '\r')
                m_blanked[at] = source[at];
        }
    }
    Reader(const Reader &) = delete;

    // The blanked copy.
    std::string read(cmark_node *document)
    {
        const std::unique_ptr<cmark_iter, decltype(&cmark_iter_free)> iter(cmark_iter_new(document), cmark_iter_free);
        for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
            cmark_node *node = cmark_iter_get_node(iter.get());
            if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_TEXT && !inAutolink(node))
                keep(node);
        }
        return std::move(m_blanked);
    }

private:
    static bool inAutolink(cmark_node *text)
    {
        cmark_node *link = cmark_node_parent(text);
        if (cmark_node_get_type(link) != CMARK_NODE_LINK || cmark_node_first_child(link) != text
            || cmark_node_next(text) != nullptr)
            return false;
        const std::string_view url = cmark_node_get_url(link);
        const std::string_view literal = cmark_node_get_literal(text);
        return url == literal || (url.starts_with("mailto:") && url.substr(7) == literal);
    }

    // The bytes of `literal` in the text from `from`, escapes and entities
    // skipped; the end reached, or npos where the text is not there.
    std::size_t match(std::string_view literal, std::size_t from, std::size_t lineEnd, bool copy)
    {
        std::size_t at = from;
        for (std::size_t i = 0; i < literal.size();) {
            if (at >= lineEnd)
                return std::string_view::npos;
            const char c = m_text[at];
            if (const std::size_t end = entityEnd(at, lineEnd); end != 0) {
                at = end;
                i += characterLength(literal[i]); // what the entity stands for
            } else if (c == literal[i]) {
                if (copy)
                    m_blanked[at] = c;
                ++at;
                ++i;
            } else if (c == '\\' && at + 1 < lineEnd && m_text[at + 1] == literal[i]) {
                ++at; // an escape
            } else {
                return std::string_view::npos;
            }
        }
        return at;
    }

    std::size_t entityEnd(std::size_t at, std::size_t lineEnd) const
    {
        if (m_text[at] != '&')
            return 0;
        std::size_t end = at + 1;
        while (end < lineEnd && end < at + 40
               && (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '#'))
            ++end;
        return end < lineEnd && m_text[end] == ';' && end > at + 1 ? end + 1 : 0;
    }

    static std::size_t characterLength(char lead)
    {
        const auto c = static_cast<unsigned char>(lead);
        return c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }

    // The paragraph or heading that holds an inline node.
    static cmark_node *blockOf(cmark_node *node)
    {
        while (node != nullptr && cmark_node_get_type(node) >= CMARK_NODE_FIRST_INLINE)
            node = cmark_node_parent(node);
        return node;
    }

    void keep(cmark_node *node)
    {
        const std::string_view literal = cmark_node_get_literal(node);
        const auto line = static_cast<std::size_t>(cmark_node_get_start_line(node) - 1);
        if (literal.empty() || line >= m_lines.lineCount())
            return;
        const std::size_t column = m_lines.lineStart(line) + static_cast<std::size_t>(cmark_node_get_start_column(node) - 1);
        if (column < m_lines.lineEnd(line) && match(literal, column, m_lines.lineEnd(line), false) != std::string_view::npos)
            return keepAt(literal, line, column);
        // Looked for after the text kept last, on its line and those after it
        // in its block (a reference definition before a paragraph moves its
        // texts' lines).
        cmark_node *block = blockOf(node);
        const std::size_t lastLine = std::min(m_lines.lineCount() - 1,
                                              static_cast<std::size_t>(cmark_node_get_end_line(block) - 1));
        for (std::size_t in = std::max(line, m_cursorLine == std::string_view::npos ? 0 : m_cursorLine);
             in <= lastLine; ++in) {
            const std::size_t end = m_lines.lineEnd(in);
            for (std::size_t from = m_cursorLine == in ? m_cursor : m_lines.lineStart(in); from < end; ++from) {
                if (m_text[from] == literal[0] || m_text[from] == '&' || m_text[from] == '\\') {
                    if (match(literal, from, end, false) != std::string_view::npos)
                        return keepAt(literal, in, from);
                }
            }
        }
    }

    void keepAt(std::string_view literal, std::size_t line, std::size_t from)
    {
        m_cursor = match(literal, from, m_lines.lineEnd(line), true);
        m_cursorLine = line;
    }

    std::string m_textKept;
    std::string_view m_text;
    Document m_lines;
    std::string m_blanked;
    std::size_t m_cursorLine = std::string_view::npos;
    std::size_t m_cursor = 0;
};

std::string readText(std::string_view source)
{
    // cmark counts the lines of a paragraph's texts at "\n" only: a lone
    // "\r" becomes one, which leaves every offset and line as it was.
    std::string text(source);
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1)) {
        if (at + 1 == text.size() || text[at + 1] != '\n')
            text[at] = '\n';
    }
    const std::unique_ptr<cmark_node, decltype(&cmark_node_free)> document(
        cmark_parse_document(text.data(), text.size(), CMARK_OPT_SOURCEPOS), cmark_node_free);
    std::string blanked = Reader(source, std::move(text)).read(document.get());
    return blanked;
}

} // namespace

std::string BlankedMarkdown(std::string_view text)
{
    return readText(text);
}

std::optional<std::string> BlankedMarkdownBlocks(std::string_view blocks)
{
    // A paragraph after the piece, read as one, shows that nothing stays open
    // at its end.
    constexpr std::string_view After = "\n\nz\n";
    std::string text;
    text.reserve(blocks.size() + After.size());
    text.append(blocks).append(After);
    std::string blanked = readText(text);
    if (blanked.substr(blocks.size()) != After)
        return std::nullopt;
    blanked.resize(blocks.size());
    return blanked;
}
