#include "TypedCharacters.h"

#include "WritersWord.h"

bool IsWordCharacter(std::string_view c)
{
    if (c.empty())
        return false;
    if (IsAsciiLetter(c[0]) || c[0] == '-' || (c[0] >= '0' && c[0] <= '9') || c[0] == '_'
        || ApostropheSignLength(c) == c.size())
        return true;
    const char32_t code = CharacterAt(c).code;
    // Letters of other alphabets keep a word together (the check then
    // leaves it alone); blanks, quotes and other signs end it.
    return code >= 0xC0 && code != 0xD7 && code != 0xF7 && code != 0xFFFD && !(code >= 0x2000 && code <= 0x2BFF)
           && !(code >= 0x3000 && code <= 0x303F) && !(code >= 0xFE30 && code <= 0xFE6F)
           && !(code >= 0xFF00 && code <= 0xFF20);
}
