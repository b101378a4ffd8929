#include "Lexicon.h"

#include "LexiconEndings.h"
#include "OwnWords.h"
#include "SpellingIndex.h"

#include <algorithm>

namespace {

constexpr std::string_view Signature = "# lumvarda-lexicon 1\n";
constexpr std::size_t LongestSpelling = 64;
// A stem of two letters with endings would read too many words.
constexpr std::size_t MinimumStem = 3;

bool isListLetter(char c)
{
    return (c >= 'a' && c <= 'z') || c == '`' || c == '-';
}

// An "x", or an "h" but that of "sh" and "ch": the letters a word's
// spellings differ in.
bool isDecisiveAt(std::string_view word, std::size_t i)
{
    return word[i] == 'x' || (word[i] == 'h' && (i == 0 || (word[i - 1] != 's' && word[i - 1] != 'c')));
}

char keyAt(std::string_view word, std::size_t i)
{
    return isDecisiveAt(word, i) ? '*' : word[i];
}

// The order of the lexicon's lines: words with "x" and "h" alike, byte by byte.
int compareKeys(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(keyAt(a, i)), y = static_cast<unsigned char>(keyAt(b, i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first spelling of an entry line, without its mark.
std::string_view firstSpelling(std::string_view line)
{
    return line.substr(1, line.find(' ') - 1);
}

// The problem with one entry line, or empty; `line` has no line end.
std::string problemOf(std::string_view line)
{
    std::string_view first;
    std::size_t count = 0;
    bool corrects = false;
    for (std::size_t start = 0; start <= line.size(); ++count) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        const std::string_view field = line.substr(start, end - start);
        start = end + 1;
        if (field.size() < 3 || (field[0] != '+' && field[0] != '='))
            return "a spelling is not \"+\" or \"=\" and a word";
        const std::string_view spelling = field.substr(1);
        if (spelling.size() > LongestSpelling || !std::ranges::all_of(spelling, isListLetter))
            return "a spelling holds other than the list's letters, or is too long";
        bool decisive = false;
        for (std::size_t i = 0; i < spelling.size(); ++i)
            decisive = decisive || isDecisiveAt(spelling, i);
        if (!decisive)
            return "a spelling has no \"x\" or \"h\"";
        corrects = corrects || field[0] == '+';
        if (count == 0)
            first = spelling;
        else if (compareKeys(first, spelling) != 0 || line.find(field) != line.rfind(field))
            return "the spellings of a line differ in more than \"x\" and \"h\", or repeat";
    }
    if (corrects && count > 1)
        return "a right spelling (\"+\") is not alone on its line";
    return {};
}

bool isNoteRow(const WordListRow &row)
{
    return row.ResultText.find(' ') != std::string_view::npos;
}

} // namespace

std::optional<Lexicon> Lexicon::Parse(std::string bytes, std::string &problem)
{
    if (bytes.size() > MaxBytes) {
        problem = "larger than " + std::to_string(MaxBytes) + " bytes";
        return std::nullopt;
    }
    if (!bytes.starts_with(Signature)) {
        problem = "line 1: not a lexicon of Lumvarda (\"" + std::string(Signature.substr(0, Signature.size() - 1))
                  + "\")";
        return std::nullopt;
    }
    Lexicon lexicon;
    const std::string_view text(bytes);
    std::size_t lineNumber = 1;
    std::string_view previous;
    for (std::size_t start = Signature.size(); start < text.size();) {
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        const auto failed = [&](std::string_view why) {
            problem = "line " + std::to_string(lineNumber) + ": " + std::string(why);
            return std::nullopt;
        };
        if (end == std::string_view::npos)
            return failed("no line end");
        const std::string_view line = text.substr(start, end - start);
        if (line.starts_with('#')) {
            if (!lexicon.m_lines.empty())
                return failed("a comment after the words");
        } else {
            if (const std::string why = problemOf(line); !why.empty())
                return failed(why);
            const std::string_view spelling = firstSpelling(line);
            if (!previous.empty() && compareKeys(previous, spelling) >= 0)
                return failed("out of order, or a word repeated");
            if (lexicon.m_lines.size() == MaxLines)
                return failed("more than " + std::to_string(MaxLines) + " words");
            previous = spelling;
            lexicon.m_lines.push_back(static_cast<std::uint32_t>(start));
        }
        start = end + 1;
    }
    lexicon.m_bytes = std::move(bytes);
    lexicon.m_answer.reserve(LongestSpelling * 2);
    return lexicon;
}

std::string_view Lexicon::line(std::size_t index) const
{
    const std::string_view text(m_bytes);
    const std::size_t start = m_lines[index];
    return text.substr(start, text.find('\n', start) - start);
}

Lexicon::Found Lexicon::find(std::string_view spelling, std::size_t at) const
{
    const auto after = std::ranges::partition_point(
        m_lines, [&](std::uint32_t start) {
            const std::string_view text(m_bytes);
            const std::string_view entry = text.substr(start + 1, text.find_first_of(" \n", start) - start - 1);
            return compareKeys(entry, spelling) < 0;
        });
    if (after == m_lines.end())
        return Found::None;
    const std::string_view entry = line(static_cast<std::size_t>(after - m_lines.begin()));
    if (compareKeys(firstSpelling(entry), spelling) != 0)
        return Found::None;
    for (std::size_t start = 0; start < entry.size();) {
        const std::size_t end = std::min(entry.find(' ', start), entry.size());
        if (entry.substr(start + 1, end - start - 1) == spelling)
            return Found::Right;
        start = end + 1;
    }
    if (entry[0] != '+')
        return Found::None;
    m_answer.replace(at, spelling.size(), firstSpelling(entry));
    return Found::Corrected;
}

// `word` (at `at` in m_answer), a part of a longer word, held whole by the
// lexicon or by the list's rows: its right letters written into m_answer.
// A note row's word and a word of its own are right as they stand.
bool Lexicon::readHeld(std::string_view word, std::size_t at) const
{
    if (find(word, at) != Found::None)
        return true;
    const WordListRow *row = FindSpelling(word);
    if (row == nullptr)
        return false;
    if (!isNoteRow(*row) && !IsWordOfItsOwn(word, true) && row->ResultText.size() == word.size())
        m_answer.replace(at, word.size(), row->ResultText);
    return true;
}

namespace {

// Whether `rest` is a run of the slots' endings from slot `slot` on.
bool endingsOnly(std::string_view rest, std::size_t slot = 0)
{
    if (rest.empty())
        return true;
    for (; slot < LexiconEndingSlots.size(); ++slot) {
        for (std::string_view ending : LexiconEndingSlots[slot].endings) {
            if (rest.starts_with(ending) && endingsOnly(rest.substr(ending.size()), slot + 1))
                return true;
        }
    }
    return false;
}

// The length of the compound head that starts `rest` with either letter, or 0.
std::size_t headAt(std::string_view rest)
{
    for (std::string_view head : LexiconCompoundHeads) {
        if (rest.size() >= head.size() && (rest[0] == 'h' || rest[0] == 'x')
            && rest.substr(1, head.size() - 1) == head.substr(1))
            return head.size();
    }
    return 0;
}

} // namespace

// `word` (at `at` in m_answer) as a stem that the lexicon or the list holds
// with the slots' endings (a surname's too: the list's "ixtiyor" in
// "Ixtiyorov"), or with a compound's head and endings; longest stem first.
bool Lexicon::readStem(std::string_view word, std::size_t at) const
{
    for (std::size_t length = word.size() - 1; length >= MinimumStem; --length) {
        const std::string_view stem = word.substr(0, length), rest = word.substr(length);
        if (const std::size_t head = headAt(rest); head != 0 && endingsOnly(rest.substr(head))) {
            if (readHeld(stem, at)) {
                m_answer[at + length] = 'x';
                return true;
            }
        } else if (endingsOnly(rest) && readHeld(stem, at)) {
            return true;
        }
    }
    return false;
}

std::string_view Lexicon::rightSpelling(std::string_view spelling) const
{
    if (spelling.size() < 2 || spelling.size() > LongestSpelling
        || std::ranges::none_of(spelling, [](char c) { return c == 'h' || c == 'x'; }))
        return {};
    m_answer.assign(spelling);
    if (find(spelling, 0) != Found::None || readStem(spelling, 0))
        return m_answer;
    for (std::string_view prefix : LexiconPrefixes) {
        const std::string_view rest = spelling.substr(std::min(prefix.size(), spelling.size()));
        if (spelling.starts_with(prefix) && rest.size() >= 3
            && (readHeld(rest, prefix.size()) || readStem(rest, prefix.size())))
            return m_answer;
    }
    return {};
}
