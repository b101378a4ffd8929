#pragma once

#include "WordList.h"

#include <string_view>

// Every accepted spelling of the built-in list, hashed once on first use, for
// callers that look up many words (a whole text). Answers exactly as
// LookUpWord does: the row that accepts `spelling` byte for byte, or nullptr.
const WordListRow *FindSpelling(std::string_view spelling);

// Whether any accepted spelling starts as `text` starts (its first three
// bytes, or two for the two-letter spellings), or is `text`: false means
// that no prefix of `text` is a spelling. Cheaper than FindSpelling.
bool MayStartWithASpelling(std::string_view text);
