#pragma once

// A word in the list's letters, read backwards through the table of endings
// (Endings.h) into the stems it may have; the TextChecker looks each up.

#include "Endings.h"

#include <cstddef>
#include <string>
#include <string_view>

// One way of reading a word: its first `stemLength` bytes, as the list would
// hold them (`lookUp`: "yurak" for the "yurag" of "yuragi", "to`xtamoq" for
// a verb stem "to`xta"), and the endings after them.
struct StemReading {
    std::string_view lookUp;
    std::size_t stemLength;
    // A letter inserted at this index of the word's stem (a vowel that the
    // endings made drop, as "o`g`il" in "o`g`li"), or none.
    std::size_t insertedAt;
    // A weak reading may tell that the word is right ("o`z holicha" is "hol"
    // + "-i" + "-cha"), never that it is wrong ("Xadicha" is a name, no
    // "had" + "-i" + "-cha"): a stem of two letters, an ending of a weak
    // class, a form of an ending that the letter before it does not ask for.
    bool weak = false;
};

// Calls `read(reading)` for the word itself and for each stem that the table
// lets it have (of two letters at least), longest first; stops as soon as
// `read` returns false. `word` is in the list's letters (WritersWord).
void ForEachStemReading(std::string_view word, bool (*read)(const StemReading &, void *), void *context);

template <typename Read>
void ForEachStemReading(std::string_view word, Read read)
{
    ForEachStemReading(
        word, [](const StemReading &reading, void *context) { return (*static_cast<Read *>(context))(reading); },
        &read);
}
