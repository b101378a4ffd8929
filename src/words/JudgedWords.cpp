#include "JudgedWords.h"

#include "Fnv1a.h"

#include <cstring>
#include <utility>

void JudgedWords::grow()
{
    // At twice the size, slot i's word goes to slot i or i + the old size:
    // no two old words meet in one new slot.
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(2 * m_slots.size()));
    std::unordered_map<std::size_t, Judgement> wrong = std::exchange(m_wrong, {});
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i].length == 0)
            continue;
        const std::size_t index = old[i].hash & (m_slots.size() - 1);
        m_slots[index] = old[i];
        if (old[i].verdict == Judgement::Verdict::Wrong)
            m_wrong[index] = std::move(wrong[i]);
    }
    m_judgedInTable = 0;
}

const Judgement &JudgedWords::find(const WordJudge &judge, std::string_view word)
{
    // A few words (one typed word, a line) are judged as they come.
    if ((m_slots.empty() && ++m_withoutTable <= WordsBeforeTable) || word.size() > Longest) {
        m_scratch = judge.judgeUncached(word);
        return m_scratch;
    }
    if (m_slots.empty())
        m_slots.resize(FirstSlots);
    // As many words judged anew as the table has slots: it is too small for
    // this text.
    else if (m_judgedInTable >= m_slots.size() && m_slots.size() < MostSlots)
        grow();
    const auto hash = static_cast<std::uint32_t>(Fnv1a(word));
    const std::size_t index = hash & (m_slots.size() - 1);
    Slot &slot = m_slots[index];
    if (slot.hash != hash || slot.length != word.size() || std::memcmp(slot.word, word.data(), word.size()) != 0) {
        ++m_judgedInTable;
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
