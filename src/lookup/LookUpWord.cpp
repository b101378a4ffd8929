#include "LookUpWord.h"

#include <algorithm>

std::string_view LookUpWord(std::string_view query, std::span<const WordListRow> list)
{
    // Every row is visited, in order, and a later accepting row replaces an
    // earlier one's answer.
    std::string_view result;
    for (const WordListRow &row : list) {
        if (std::ranges::find(row.AcceptedSpellings, query) != row.AcceptedSpellings.end())
            result = row.ResultText;
    }
    return result;
}

std::string_view LookUpWord(std::string_view query) { return LookUpWord(query, WordList); }
