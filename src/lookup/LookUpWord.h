#pragma once

#include "WordList.h"

#include <span>
#include <string_view>

// Returns the result text of the last row of `list` that accepts `query` byte
// for byte, or an empty view when no row accepts it. The view refers to the
// rows' own text.
std::string_view LookUpWord(std::string_view query, std::span<const WordListRow> list);

// The same over the built-in list.
std::string_view LookUpWord(std::string_view query);
