#pragma once

// lumvarda-lookup's command line: the usage text and the parsing of options.

#include "Command.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct Options {
    bool exact = false;
    bool check = false;
    bool fix = false;
    bool lsp = false;
    bool utf8 = false;
    std::vector<std::string_view> operands;
    // The exit status when the command line has been answered already:
    // --help, --version, or a usage error (reported on standard error).
    std::optional<int> done;
};

// `lexicon` says which lexicon the tools use (or that they use none); --help
// and --version end with it.
Options ParseOptions(std::span<const std::string_view> arguments, const CommandStreams &streams,
                     std::string_view lexicon);
