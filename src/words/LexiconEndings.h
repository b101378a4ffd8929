#pragma once

// The endings that a word of the lexicon may carry, as data: slot by slot in
// the order Uzbek joins them, each slot at most once and any slot left out
// ("ruxsat" + "nomalar" is no reading, "ruxsat" + "lar" + "imiz" + "dan" is).
// Fewer than the check's table (Endings.h): the lexicon holds its words'
// forms already, and a short stem with many endings would read any word.
// tools/lexicon/make-lexicon.py reads the same slots from LexiconEndings.cpp.

#include <span>
#include <string_view>

struct LexiconEndingSlot {
    std::string_view name;
    std::span<const std::string_view> endings;
};

extern const std::span<const LexiconEndingSlot> LexiconEndingSlots;

// The heads of compounds that a word of the lexicon or of the list may
// carry before its endings ("dori" + "xona", "g`am" + "xo`r"), each with its
// own "x", and the prefixes it may carry ("be" + "xabar").
extern const std::span<const std::string_view> LexiconCompoundHeads;
extern const std::span<const std::string_view> LexiconPrefixes;
