#pragma once

// The endings that Uzbek words carry after a stem of the list, as data: each
// class of endings says which classes (or which kind of stem) it may follow.
// WordForms reads a word backwards through this table into its stems.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One ending of a class in its two forms: the one that stands after a
// consonant and the one that stands after a vowel ("kel-ib", "o`qi-b").
struct JointForms {
    std::string_view afterAConsonant;
    std::string_view afterAVowel;
};

struct EndingClass {
    std::string_view name;
    std::span<const std::string_view> endings;
    // Bit 0: a noun stem, bit 1: a verb stem, bit 2 + i: class i of the table.
    std::uint64_t follows;
    // Endings of the class that stand only after the letter their form asks for.
    std::span<const JointForms> joints = {};
    // A reading through the class may tell that a word is right, never that
    // it is wrong: the table is less sure of it than of the word as written.
    bool weak = false;
};

extern const std::span<const EndingClass> EndingClasses;

// The verb stem's mark in the list: the list holds "to`xtamoq" for "to`xta-".
inline constexpr std::string_view VerbListEnding = "moq";
