#pragma once

// A text repeats its words: the judge remembers what it said of each, in a
// table made once many words were judged, small enough to stay in the cache.
// It starts small and doubles as new words keep coming, so that a typist who
// judges a word at a time does not carry the table that a long text needs.

#include "WordJudge.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class JudgedWords {
public:
    // The judgement of `word` by `judge` (without the ignored words), from the
    // table when it is there. Valid until the next call.
    const Judgement &find(const WordJudge &judge, std::string_view word);

private:
    static constexpr std::size_t Longest = 25;
    static constexpr std::size_t FirstSlots = 1024; // powers of two
    static constexpr std::size_t MostSlots = 131072;
    static constexpr std::size_t WordsBeforeTable = 64;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint8_t length = 0; // 0: an empty slot
        Judgement::Verdict verdict = Judgement::Verdict::Unknown;
        char word[Longest];
    };

    void grow();

    std::vector<Slot> m_slots;
    std::unordered_map<std::size_t, Judgement> m_wrong; // by the index of its slot
    std::size_t m_withoutTable = 0;
    std::size_t m_judgedInTable = 0; // words judged anew since the table was made at its size
    Judgement m_scratch;
};
