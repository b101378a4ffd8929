#include "JudgedWords.h"

#include "Fnv1a.h"

#include <cstring>
#include <utility>

const Judgement &JudgedWords::find(const WordJudge &judge, std::string_view word)
{
    // A few words (one typed word, a line) are judged as they come.
    if ((m_slots.empty() && ++m_withoutTable <= WordsBeforeTable) || word.size() > Longest) {
        m_scratch = judge.judgeUncached(word);
        return m_scratch;
    }
    if (m_slots.empty())
        m_slots.resize(Slots);
    const auto hash = static_cast<std::uint32_t>(Fnv1a(word));
    const std::size_t index = hash & (Slots - 1);
    Slot &slot = m_slots[index];
    if (slot.hash != hash || slot.length != word.size() || std::memcmp(slot.word, word.data(), word.size()) != 0) {
        Judgement judgement = judge.judgeUncached(word);
        slot.hash = hash;
        slot.length = static_cast<std::uint8_t>(word.size());
        slot.verdict = judgement.verdict;
        std::memcpy(slot.word, word.data(), word.size());
        if (judgement.verdict == Judgement::Verdict::Wrong)
            m_wrong[index] = std::move(judgement);
    }
    if (slot.verdict == Judgement::Verdict::Wrong)
        return m_wrong[index];
    m_scratch.verdict = slot.verdict;
    m_scratch.wrong.clear();
    return m_scratch;
}
