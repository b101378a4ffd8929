#include "PageWords.h"

#include "LookUpWord.h"
#include "TextCheck.h"
#include "TypedCharacters.h"
#include "WritersWord.h"

void PageIgnoreList::setLines(std::string_view lines)
{
    m_words.clear();
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        if (WritersWord read; read.read(WordOfALine(lines.substr(0, end))))
            m_words.emplace(read.listForm());
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
}

bool PageIgnoreList::contains(std::string_view word) const
{
    WritersWord read;
    return read.read(word) && m_words.contains(std::string(read.listForm()));
}

std::string_view AnswerTo(std::string_view query)
{
    return LookUpWord(query);
}

namespace {

class Collector final : public CheckReceiver {
public:
    Collector(const PageIgnoreList &ignored, std::vector<PageFinding> &found)
        : m_ignored(ignored)
        , m_found(found)
    {}
    void found(const Finding &f) override
    {
        if (!m_ignored.contains(f.wrong))
            m_found.push_back({f.offset, f.wrong.size(), std::string(f.right)});
    }
    void invalidText(std::size_t) override {}

private:
    const PageIgnoreList &m_ignored;
    std::vector<PageFinding> &m_found;
};

} // namespace

std::vector<PageFinding> WrongWordsIn(std::string_view text, const PageIgnoreList &ignored)
{
    std::vector<PageFinding> found;
    std::string copy(text);
    Collector collector(ignored, found);
    TextChecker(collector).check(copy);
    return found;
}

bool ContinuesAWord(std::string_view c)
{
    return IsWordCharacter(c);
}

bool IsBlankCharacter(std::string_view c)
{
    return IsBlank(c);
}

std::string CorrectedToken(std::string_view token)
{
    return CorrectedWord(token);
}
