#pragma once

// lumvarda-lookup's check mode: the findings of each input, and with --fix
// its correction.

#include "Command.h"

#include <span>
#include <string_view>

class WordSource;

int RunCheck(std::span<const std::string_view> files, bool fix, const CommandStreams &streams,
             const WordSource *more = nullptr);
