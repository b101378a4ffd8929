#pragma once

// lumvarda-lookup's words mode: the answer to each word of the command line
// or each line of standard input.

#include "Command.h"

#include <span>
#include <string_view>

class WordSource;

int RunWords(std::span<const std::string_view> words, bool exact, const CommandStreams &streams,
             const WordSource *more = nullptr);
