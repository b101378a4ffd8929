#pragma once

// What each character of a text is to a word: the units that the word
// scanner reads, one ASCII byte or one UTF-8 sequence at a time. The one
// UTF-8 walk of the check, the server's positions and the typist.

#include <array>
#include <cstddef>
#include <string_view>

constexpr char32_t ByteOrderMark = 0xFEFF;
constexpr std::string_view ByteOrderMarkBytes = "\xEF\xBB\xBF";

// What one character of the text is to the word reader.
enum class UnitKind { Letter, Foreign, Invalid, Apostrophe, Hyphen, Newline, Other };

struct TextUnit {
    UnitKind kind;
    std::size_t length;
};

constexpr auto AsciiUnitKinds = [] {
    std::array<UnitKind, 128> kinds{};
    kinds.fill(UnitKind::Other);
    for (int c = 'a'; c <= 'z'; ++c)
        kinds[c] = kinds[c - 'a' + 'A'] = UnitKind::Letter;
    kinds['\''] = kinds['`'] = UnitKind::Apostrophe;
    kinds['-'] = UnitKind::Hyphen;
    kinds['\n'] = UnitKind::Newline;
    // Control characters other than the spaces are no text: a word that
    // holds one is no word of the list.
    for (int c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r')
            kinds[c] = UnitKind::Foreign;
    }
    kinds[0x7F] = UnitKind::Foreign;
    return kinds;
}();

// The inner loop's view of a byte: an ASCII letter, and whether it is "x" or "h".
constexpr unsigned char AsciiLetterBit = 1, DecisiveBit = 2;
constexpr auto AsciiLetterBits = [] {
    std::array<unsigned char, 256> bits{};
    for (int c = 'a'; c <= 'z'; ++c)
        bits[c] = bits[c - 'a' + 'A'] = AsciiLetterBit;
    for (const char c : {'h', 'H', 'x', 'X'})
        bits[static_cast<unsigned char>(c)] |= DecisiveBit;
    return bits;
}();

// One character of UTF-8 text, read strictly (no overlong forms, no
// surrogates, nothing above U+10FFFF): its code and its length in bytes. A
// byte that starts no character is one of its own, U+FFFD.
struct Utf8Character {
    char32_t code;
    std::size_t length;
};
// `text` is not empty.
Utf8Character CharacterAt(std::string_view text);

// Characters, not bytes: each byte that starts no character counts one.
std::size_t CharacterCount(std::string_view text);

// The byte length of the last character of `text` (not empty).
std::size_t LastCharacterLength(std::string_view text);

// The UTF-16 units of a character, as editors count positions.
inline std::size_t Utf16Units(const Utf8Character &c)
{
    return c.code >= 0x10000 ? 2 : 1;
}

// One UTF-8 sequence (or one byte that is none) from `text`, not empty.
TextUnit NonAsciiUnitAt(const char *text, std::size_t size);

inline TextUnit UnitAt(const char *text, std::size_t size)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    return lead < 0x80 ? TextUnit{AsciiUnitKinds[lead], 1} : NonAsciiUnitAt(text, size);
}

// The column after a tab at `column`: tab stops every 8 columns, as GNU
// tools and editors count them.
inline std::size_t AfterTab(std::size_t column)
{
    return (column - 1) / 8 * 8 + 9;
}

// The blanks that end a run of text (a link, an address, a path, a word
// and its signs), for the check and the typist alike: the ASCII ones, the
// no-break space and the wide spaces (U+00A0, U+2000 to U+200A, U+202F,
// U+205F, U+3000), which writers' programs put between words too.
inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// The byte length of the blank that starts at `at` of `text`, or 0.
std::size_t BlankAt(std::string_view text, std::size_t at);
// The byte length of the blank that ends at `end` of `text`, or 0.
std::size_t BlankBefore(std::string_view text, std::size_t end);
// Whether `character` (one character) is a blank.
inline bool IsBlank(std::string_view character)
{
    return !character.empty() && BlankAt(character, 0) == character.size();
}

inline bool IsDecisiveLetter(char c)
{
    return (c | 0x20) == 'h' || (c | 0x20) == 'x';
}

inline bool IsWordUnit(UnitKind kind)
{
    return kind == UnitKind::Letter || kind == UnitKind::Foreign || kind == UnitKind::Invalid;
}

