#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline bool IsAsciiLetter(char c)
{
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}

// Byte length of the apostrophe sign that starts `text`, or 0. Uzbek writers
// type any of ' ‘ ’ ʻ ʼ and the backquote for the list's backquote.
std::size_t ApostropheSignLength(std::string_view text);

// A word as a writer typed it, read in the list's own letters: ASCII letters
// in lower case and every apostrophe sign as the backquote.
class WritersWord {
public:
    // Longer words cannot be in the list, whatever their suffixes.
    static constexpr std::size_t MaxLength = 64;

    // False when `written` holds anything but ASCII letters, apostrophe signs
    // and hyphens, is empty or longer than MaxLength characters.
    bool read(std::string_view written);

    std::string_view listForm() const { return {m_list, m_size}; }

    // `listText`, which starts with a text as long as listForm(), written as
    // the writer wrote this word: each letter in the case of the writer's
    // letter at its place, each backquote as the writer's sign there. What
    // follows that length is appended as it is (a note row's note).
    std::string asWritten(std::string_view listText) const;

private:
    std::string_view m_written;
    char m_list[MaxLength] = {};
    std::uint16_t m_starts[MaxLength + 1] = {}; // byte offset in m_written of each character, and the end
    std::size_t m_size = 0;
};

// A line that holds one word (a word the terminal program was given, a line
// of the ignore list), without the blanks around it.
std::string_view WordOfALine(std::string_view line);
