#include "FieldTypist.h"

#include "TypedCharacters.h"

namespace {

// The start of the last `count` characters of `text`, or npos when it holds fewer.
std::size_t lastCharactersStart(std::string_view text, std::size_t count)
{
    std::size_t at = text.size();
    for (; count > 0; --count) {
        if (at == 0)
            return std::string_view::npos;
        at -= LastCharacterLength(text.substr(0, at));
    }
    return at;
}

char folded(char c)
{
    const char lower = static_cast<char>(c | 0x20);
    return lower == 'h' || lower == 'x' ? 'x' : c;
}

// The typist's edits only change "x" and "h" letters: what it would erase
// must stand there as it believes, but for those letters (and a blank of
// the page's kind where it typed a space). Else the page changed the text
// behind its back, and nothing is touched.
bool sameButForXAndH(std::string_view field, std::string_view typist)
{
    while (!field.empty() && !typist.empty()) {
        const std::size_t a = LastCharacterLength(field), b = LastCharacterLength(typist);
        const std::string_view x = field.substr(field.size() - a), y = typist.substr(typist.size() - b);
        const bool same = (a == 1 && b == 1 && folded(x[0]) == folded(y[0])) || x == y || (IsBlankOfAnyKind(x) && IsBlankOfAnyKind(y));
        if (!same)
            return false;
        field.remove_suffix(a);
        typist.remove_suffix(b);
    }
    return field.empty() && typist.empty();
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

FieldReply FieldTypist::press(const Key &key, std::string_view before)
{
    const Reply reply = m_typist.press(key, before);
    // In surrounding mode the typist commits each typed character itself;
    // the page types it instead, after the edit.
    std::string_view commit = reply.commit;
    bool dropKey = reply.consumed;
    if (reply.consumed && key.kind == Key::Kind::Character && commit.ends_with(key.text)) {
        commit.remove_suffix(key.text.size());
        dropKey = false;
    } else if (reply.consumed && key.kind == Key::Kind::Backspace && reply.erase == 1 && commit.empty()) {
        return {}; // the page's own Backspace removes the character
    }
    if (reply.erase == 0 && commit.empty())
        return {.edit = std::nullopt, .dropKey = dropKey};
    const std::size_t start = lastCharactersStart(before, reply.erase);
    if (start == std::string_view::npos || !sameButForXAndH(before.substr(start), commit)) {
        m_typist.reset();
        return {};
    }
    const std::size_t from = Utf16Length(before.substr(0, start));
    return {.edit = FieldEdit{from, from + Utf16Length(before.substr(start)), std::string(commit)}, .dropKey = dropKey};
}
