#pragma once

// Where the tools find the lexicon and how they read it: once, from a
// regular file of bounded size, checked by Lexicon::Parse. Without one the
// tools answer from the list's rows alone, and say so (Describe).

#include "Lexicon.h"

#include <optional>
#include <string>

struct LoadedLexicon {
    std::optional<Lexicon> lexicon;
    std::string path;    // where it was looked for
    std::string problem; // why it was not taken; empty when it was, or is missing
};

// The lexicon installed beside the running program: its folder's
// "../share/lumvarda/lexicon", which is the install's data folder and the
// build tree's "share/lumvarda" alike.
std::string InstalledLexiconPath();

// The lexicon at `path`; missing, unreadable or malformed, none (with
// `problem` set unless it is missing).
LoadedLexicon LoadLexicon(const std::string &path);

// One line for --help and --version: which lexicon is used, or that the
// rows are used alone and why.
std::string Describe(const LoadedLexicon &loaded);
