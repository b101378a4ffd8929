#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// One row of the built-in list: the texts it accepts as a query and the text it yields.
struct WordListRow {
    std::span<const std::string_view> AcceptedSpellings;
    std::string_view ResultText;
};

// No accepted spelling is longer than this many bytes.
inline constexpr std::size_t LongestSpelling = 14;

// The whole list, in its fixed order. Constant for the life of the program.
extern const std::span<const WordListRow> WordList;
