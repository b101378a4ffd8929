// lumvarda-lookup's usage text and the parsing of its command line.
#include "Options.h"

#include "Messages.h"

#include <algorithm>
#include <string>

#ifndef LUMVARDA_VERSION
#define LUMVARDA_VERSION "unknown"
#endif

namespace {

constexpr std::string_view Usage = "\
Usage: lumvarda-lookup [--exact] [WORD...]\n\
       lumvarda-lookup --check [--fix] [FILE...]\n\
       lumvarda-lookup --lsp [--utf8]\n\
Tells whether an Uzbek word (Latin alphabet) is written with \"x\" or with \"h\".\n\
\n\
With WORDs, or one word per line of standard input, prints the correct\n\
spelling of each, or \"So`rov topilmadi!\" when the list does not hold it.\n\
Case does not matter, and ' ` \xE2\x80\x98 \xE2\x80\x99 \xCA\xBB \xCA\xBC all stand for the list's backquote;\n\
the answer keeps the word's capitals and apostrophe signs.\n\
\n\
  --exact    answer byte for byte as the Lumvarda window does\n\
  --check    find words with a wrong \"x\" or \"h\" in each FILE (or standard\n\
             input, also for -) and print FILE:LINE:COLUMN: WRONG ==> RIGHT\n\
  --fix      with --check: correct the files in place; standard input is\n\
             written to standard output corrected, and nothing else is printed\n\
             (so files and standard input do not mix)\n\
  --lsp      serve editors as a language server on standard input and output\n\
  --utf8     with --lsp: count a line's characters in bytes, for editors that\n\
             do so without saying\n\
  --help     print this help and exit\n\
  --version  print the version and exit\n\
\n\
Exit status: 0 when every word was found (--check: nothing was wrong),\n\
1 when some word was not found (--check: something was wrong), 2 on trouble.\n\
The words of ~/.config/lumvarda/ignore (one a line) are never reported.\n\
See lumvarda-lookup(1) for the suffixes that a check takes off.\n";

int usageError(const CommandStreams &streams, std::string_view problem)
{
    Complain(streams, {}, problem);
    Print(streams.err, "Try 'lumvarda-lookup --help' for more information.\n");
    return StatusTrouble;
}

int printed(const CommandStreams &streams, std::string_view text)
{
    Print(streams.out, text);
    return std::fflush(streams.out) == 0 ? StatusFine : StatusTrouble;
}

} // namespace

Options ParseOptions(std::span<const std::string_view> arguments, const CommandStreams &streams,
                     std::string_view lexicon)
{
    Options options;
    bool optionsEnd = false;
    for (std::string_view argument : arguments) {
        if (optionsEnd || argument == "-" || !argument.starts_with('-')) {
            options.operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help") {
            options.done = printed(streams, std::string(Usage) + "\n" + std::string(lexicon) + "\n");
            return options;
        } else if (argument == "--version") {
            options.done = printed(streams, "lumvarda-lookup " LUMVARDA_VERSION "\n" + std::string(lexicon) + "\n");
            return options;
        } else if (argument == "--exact") {
            options.exact = true;
        } else if (argument == "--check") {
            options.check = true;
        } else if (argument == "--fix") {
            options.fix = true;
        } else if (argument == "--lsp") {
            options.lsp = true;
        } else if (argument == "--utf8") {
            options.utf8 = true;
        } else {
            options.done = usageError(streams, "unknown option '" + std::string(argument) + "'");
            return options;
        }
    }
    const auto standardInputs = std::ranges::count(options.operands, "-");
    if (options.utf8 && !options.lsp)
        options.done = usageError(streams, "--utf8 goes with --lsp");
    else if (options.lsp && (options.check || options.exact || !options.operands.empty()))
        options.done = usageError(streams, "--lsp takes no other option and no operand but --utf8");
    else if (options.fix && !options.check)
        options.done = usageError(streams, "--fix goes with --check");
    else if (options.exact && options.check)
        options.done = usageError(streams, "--exact answers words; it does not go with --check");
    else if (options.fix && standardInputs > 0 && standardInputs < std::ssize(options.operands))
        // Standard input corrected goes to standard output alone: the files'
        // findings would have nowhere to go.
        options.done = usageError(streams, "--fix corrects files or standard input, not both");
    return options;
}
