#pragma once

#include <span>
#include <string_view>

// One row of the built-in list: the texts it accepts as a query and the text it yields.
struct WordListRow {
    std::span<const std::string_view> AcceptedSpellings;
    std::string_view ResultText;
};

// The whole list, in its fixed order. Constant for the life of the program.
extern const std::span<const WordListRow> WordList;
