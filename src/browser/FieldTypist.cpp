#include "FieldTypist.h"

#include <utility>

namespace {

// A token longer than this is no prose: its last word is judged alone.
constexpr std::size_t MaxLead = 256;
// What must stand before a taken-back word, as it stood then, for the word
// to be left alone again.
constexpr std::size_t LeftAloneContext = 64;

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the last character of text[0, end).
std::size_t previousCharacter(std::string_view text, std::size_t end)
{
    std::size_t at = end - 1;
    while (at > 0 && isContinuation(text[at]))
        --at;
    return at;
}

std::string_view lastCharacter(std::string_view text)
{
    return text.substr(previousCharacter(text, text.size()));
}

bool sameEnd(std::string_view a, std::string_view b)
{
    return a == b || (IsBlankCharacter(a) && IsBlankCharacter(b));
}

} // namespace

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

void FieldTypist::forget()
{
    m_last.reset();
    m_leftAlone.clear();
}

std::optional<FieldEdit> FieldTypist::wordEnds(std::string_view before, std::string_view end)
{
    m_last.reset();
    if (end.empty() || ContinuesAWord(end))
        return std::nullopt;
    std::size_t wordStart = before.size();
    while (wordStart > 0) {
        const std::size_t at = previousCharacter(before, wordStart);
        if (!ContinuesAWord(before.substr(at, wordStart - at)))
            break;
        wordStart = at;
    }
    const std::string_view word = before.substr(wordStart);
    const bool leftAlone = !m_leftAlone.empty() && before.ends_with(m_leftAlone);
    m_leftAlone.clear();
    if (word.empty() || leftAlone || m_ignored.contains(word))
        return std::nullopt;
    std::size_t leadStart = wordStart;
    while (leadStart > 0) {
        const std::size_t at = previousCharacter(before, leadStart);
        if (IsBlankCharacter(before.substr(at, leadStart - at)))
            break;
        leadStart = at;
    }
    if (wordStart - leadStart > MaxLead)
        leadStart = wordStart;
    // The check reads the word in its token ("@hato" is a handle, "a.hato" a
    // host name), and a blank of any kind ends it as a space does.
    std::string token(before.substr(leadStart));
    token += IsBlankCharacter(end) ? std::string_view(" ") : end;
    const std::string corrected = CorrectedToken(token);
    if (corrected.size() != token.size())
        return std::nullopt;
    std::string shown = corrected.substr(wordStart - leadStart, word.size());
    if (shown == word)
        return std::nullopt;
    // After Enter the page may have acted on the line (sent it): nothing to take back.
    if (end != "\n")
        m_last = Correction{std::string(word), shown, std::string(end)};
    const std::size_t start = Utf16Length(before.substr(0, wordStart));
    return FieldEdit{start, start + Utf16Length(word), std::move(shown)};
}

std::optional<FieldEdit> FieldTypist::backspace(std::string_view before)
{
    std::optional<Correction> last = std::exchange(m_last, std::nullopt);
    if (!last || before.empty())
        return std::nullopt;
    const std::string_view end = lastCharacter(before);
    const std::string_view rest = before.substr(0, before.size() - end.size());
    if (!sameEnd(end, last->end) || !rest.ends_with(last->shown))
        return std::nullopt;
    const std::size_t wordStart = rest.size() - last->shown.size();
    const std::string_view context = before.substr(0, wordStart);
    m_leftAlone = std::string(context.substr(context.size() - std::min(context.size(), LeftAloneContext)))
                  + last->typed;
    const std::size_t start = Utf16Length(context);
    return FieldEdit{start, start + Utf16Length(last->shown) + Utf16Length(end), last->typed + std::string(end)};
}
