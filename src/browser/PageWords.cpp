#include "PageWords.h"

#include "LookUpWord.h"
#include "TextCheck.h"

std::string_view AnswerTo(std::string_view query)
{
    return LookUpWord(query);
}

void PageWords::setIgnored(std::string_view lines)
{
    // The judge keeps the list's address, and applies it after its table.
    m_ignored = IgnoredWords();
    m_ignored.insertLines(lines);
}

std::vector<PageWords::Found> PageWords::wrongWordsIn(std::string_view text)
{
    std::vector<Found> found;
    for (Correction &correction : CorrectionsIn(text, m_judge))
        found.push_back({correction.offset, correction.wrong.size(), std::move(correction.right)});
    return found;
}
