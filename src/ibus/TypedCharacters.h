#pragma once

// The characters of typed text, UTF-8, read by the word core's one walk
// (TextUnits.h: CharacterCount, LastCharacterLength, IsBlank).

#include "TextUnits.h"

#include <string_view>

// Whether `c` (one character, UTF-8) belongs to a word as the writer types
// it: a letter, an apostrophe sign, a hyphen, or a digit or an underscore
// (which the check takes for no prose). Any other character ends it.
bool IsWordCharacter(std::string_view c);
