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
    if (start == std::string_view::npos) {
        m_typist.reset();
        return {};
    }
    const std::size_t from = Utf16Length(before.substr(0, start));
    return {.edit = FieldEdit{from, from + Utf16Length(before.substr(start)), std::string(commit)}, .dropKey = dropKey};
}
