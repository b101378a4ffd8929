// What each character is to a word: the strict UTF-8 reading and the letters of other alphabets.
#include "TextUnits.h"

#include "WritersWord.h"

#include <algorithm>

namespace {

// Letters of other alphabets and accented Latin letters make a word that the
// list cannot hold; they must not split it into parts that it might. Nor
// must the marks that sit on a letter or that are invisible inside a word:
// combining marks, the soft hyphen, zero-width spaces and joiners.
bool isForeignLetter(char32_t c)
{
    return (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x250 && c <= 0x2AF)
           || (c >= 0x370 && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1FFF);
}
bool isMarkInsideAWord(char32_t c)
{
    return c == 0xAD || (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
           || (c >= 0x200B && c <= 0x200D) || c == 0x2060 || (c >= 0x20D0 && c <= 0x20FF)
           || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == ByteOrderMark;
}

} // namespace

namespace {

constexpr Utf8Character NoCharacter{0xFFFD, 0};

// The character that starts `text`, or NoCharacter.
Utf8Character decode(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return NoCharacter;
    }
    if (text.size() < length)
        return NoCharacter;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return NoCharacter;
        c = (c << 6) | (byte(i) & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return NoCharacter;
    return {c, length};
}

} // namespace

Utf8Character CharacterAt(std::string_view text)
{
    const Utf8Character c = decode(text);
    return c.length == 0 ? Utf8Character{0xFFFD, 1} : c;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count)
        at += CharacterAt(text.substr(at)).length;
    return count;
}

std::size_t LastCharacterLength(std::string_view text)
{
    // A character is at most four bytes: the last one that ends the text.
    for (std::size_t length = std::min<std::size_t>(4, text.size()); length > 1; --length) {
        if (decode(text.substr(text.size() - length)).length == length)
            return length;
    }
    return 1;
}

TextUnit NonAsciiUnitAt(const char *text, std::size_t size)
{
    const Utf8Character character = decode(std::string_view(text, size));
    if (character.length == 0)
        return {UnitKind::Invalid, 1};
    const char32_t c = character.code;
    const std::size_t length = character.length;
    if (ApostropheSignLength(std::string_view(text, length)) != 0)
        return {UnitKind::Apostrophe, length};
    const bool control = c <= 0x9F;
    return {control || isForeignLetter(c) || isMarkInsideAWord(c) ? UnitKind::Foreign : UnitKind::Other, length};
}

namespace {

// The wide blanks' length when `text` holds one at `at`, else 0.
std::size_t wideBlankAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    if (byte(0) == 0xC2 && byte(1) == 0xA0)
        return 2; // U+00A0
    if (byte(0) == 0xE2 && byte(1) == 0x80 && ((byte(2) >= 0x80 && byte(2) <= 0x8A) || byte(2) == 0xAF))
        return 3; // U+2000 to U+200A, U+202F
    if ((byte(0) == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) || (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80))
        return 3; // U+205F, U+3000
    return 0;
}

} // namespace

std::size_t BlankAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    if (IsBlank(text[at]))
        return 1;
    return static_cast<unsigned char>(text[at]) < 0x80 ? 0 : wideBlankAt(text, at);
}

std::size_t BlankBefore(std::string_view text, std::size_t end)
{
    if (end == 0 || end > text.size())
        return 0;
    if (IsBlank(text[end - 1]))
        return 1;
    if (static_cast<unsigned char>(text[end - 1]) < 0x80)
        return 0;
    for (const std::size_t length : {2, 3}) {
        if (end >= length && wideBlankAt(text, end - length) == length)
            return length;
    }
    return 0;
}
