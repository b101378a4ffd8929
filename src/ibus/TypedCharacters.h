#pragma once

// The characters of typed text, UTF-8, read by the word core's one walk
// (TextUnits.h: CharacterCount, LastCharacterLength, IsBlank).

#include "TextUnits.h"

#include <string_view>

// Whether `c` (one character, UTF-8) belongs to a word as the writer types
// it: a letter, an apostrophe sign, a hyphen, or a digit or an underscore
// (which the check takes for no prose). Any other character ends it.
bool IsWordCharacter(std::string_view c);

// Whether `c` (one character) is a blank of any kind, the no-break space and
// the wide spaces too: what a client may put where a space was typed. (The
// check's runs end at IsBlank's blanks alone.)
bool IsBlankOfAnyKind(std::string_view c);
