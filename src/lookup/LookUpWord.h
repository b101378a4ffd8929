#pragma once

#include <string_view>

// Returns the result text of the last row that accepts `query` byte for byte,
// or an empty view when no row accepts it. The view refers to constant data.
std::string_view LookUpWord(std::string_view query);
