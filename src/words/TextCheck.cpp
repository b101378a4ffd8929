#include "TextCheck.h"

#include "OwnWords.h"
#include "SpellingIndex.h"
#include "TextUnits.h"
#include "WordForms.h"
#include "WritersWord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Words that "har" (every) qualifies and "xar" (a donkey) cannot stand
// before: "xar kuni" is a misspelt "har kuni".
constexpr std::string_view QualifiedByHar[] = {
    "bir", "biri", "birimiz", "biringiz", "birining", "birini", "biriga", "biridan", "birida", "birov", "doim",
    "xil", "xildagi", "safar", "qanday", "qaysi", "kim", "kimning", "kimni", "kimga", "nima", "narsa", "kuni",
    "kun", "kecha", "kechasi", "yili", "yil", "oy", "oyda", "hafta", "haftada", "gal", "zamon", "vaqt", "joyda",
    "yerda", "tomonlama", "tomondan", "ikki", "ikkala", "ikkisi", "uch", "to`rt", "besh", "soat", "daqiqa", "tong",
    "ertalab", "kishi", "odam", "inson", "sohada", "holda", "turli", "qadamda", "lahza", "qachon"};

bool isXar(std::span<const char> word)
{
    return word.size() == 3 && (word[0] | 0x20) == 'x' && (word[1] | 0x20) == 'a' && (word[2] | 0x20) == 'r';
}

bool hasDecisiveLetter(std::span<const char> word)
{
    return std::ranges::any_of(word, IsDecisiveLetter);
}

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t charactersIn(std::span<const char> text)
{
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isNoteRow(const WordListRow &row)
{
    return row.ResultText.find(' ') != std::string_view::npos;
}

} // namespace

bool TextChecker::check(std::span<char> piece, bool endsInsideALine)
{
    m_corrected = false;
    m_scanner.setPiece(piece, endsInsideALine);
    std::optional<ScannedWord> xar; // the last word, when it was "xar"
    while (const std::optional<ScannedWord> word = m_scanner.next()) {
        if (word->invalid && m_lineWarned != word->line) {
            m_lineWarned = word->line;
            m_receiver.invalidText(word->line);
        }
        if (xar && word->listable && !word->cut && qualifiedByHar(*xar, *word)) {
            std::string har(xar->text.data(), xar->text.size());
            har[0] = har[0] == 'X' ? 'H' : 'h';
            report(xar->text, har, xar->line, xar->column, xar->offset);
        }
        xar.reset();
        if (!word->judged)
            continue;
        if (isXar(word->text))
            xar = word;
        else if (word->broken)
            checkBroken(*word);
        else
            checkWord(*word);
    }
    return m_corrected;
}

void TextChecker::checkWord(const ScannedWord &scanned)
{
    std::span<char> word = scanned.text;
    const std::size_t line = scanned.line, column = scanned.column, offset = scanned.offset;
    if (checkPart(word, line, column, offset))
        return;
    // A final apostrophe sign may be a closing quote after all.
    const std::string_view text(word.data(), word.size());
    for (std::size_t sign = 1; sign <= 3 && sign < text.size(); ++sign) {
        if (ApostropheSignLength(text.substr(text.size() - sign)) == sign) {
            word = word.first(word.size() - sign);
            if (checkPart(word, line, column, offset))
                return;
            break;
        }
    }
    // A compound that the list does not hold whole, part by part.
    if (std::ranges::find(word, '-') == word.end())
        return;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= word.size(); ++i) {
        if (i < word.size() && word[i] != '-')
            continue;
        const std::span<char> part = word.subspan(partStart, i - partStart);
        if (!part.empty() && hasDecisiveLetter(part))
            checkPart(part, line, column + charactersIn(word.first(partStart)), offset + partStart);
        partStart = i + 1;
    }
}

namespace {

// Whether anything was found, for a check of a copy.
class AnyFinding final : public CheckReceiver {
public:
    void found(const Finding &) override { any = true; }
    void invalidText(std::size_t) override {}
    bool any = false;
};

// Reads the word whole and as each of its possible stems with endings. It is
// wrong only when every reading that the list holds is a wrong spelling: a
// word whose tail merely looks like an ending ("holi" is "hol" + "i", and
// "xoli" is a row) is left alone. A weak reading counts only when it is right. The longest such reading gives the
// correction, as written and as long as the word; none when it is right or
// unknown. `held` tells whether the list holds any reading.
std::string correctionOf(std::string_view written, bool &held)
{
    held = false;
    WritersWord word;
    if (!word.read(written))
        return {};
    const std::string_view listForm = word.listForm();
    std::string corrected;
    bool right = false;
    ForEachStemReading(listForm, [&](const StemReading &reading) {
        const WordListRow *row = FindSpelling(reading.lookUp);
        if (row == nullptr)
            return true;
        const bool rightReading = isNoteRow(*row) || row->ResultText == reading.lookUp
                                  || IsWordOfItsOwn(reading.lookUp, reading.stemLength < listForm.size());
        if (!rightReading && reading.weak)
            return true;
        held = true;
        if (rightReading) {
            right = true;
            return false;
        }
        if (corrected.empty()) {
            // The stem's decisive letters as the row has them, the rest as written.
            corrected = listForm;
            for (std::size_t i = 0; i < reading.stemLength; ++i) {
                if (IsDecisiveLetter(corrected[i]))
                    corrected[i] = row->ResultText[i + (i >= reading.insertedAt ? 1 : 0)];
            }
        }
        return true;
    });
    if (right || corrected.empty())
        return {};
    corrected = word.asWritten(corrected);
    return corrected.size() == written.size() ? corrected : std::string();
}

} // namespace

// Only spaces between the two, and the second one of the words above.
bool TextChecker::qualifiedByHar(const ScannedWord &xar, const ScannedWord &next)
{
    const char *between = xar.text.data() + xar.text.size();
    if (between > next.text.data()
        || std::string_view(between, static_cast<std::size_t>(next.text.data() - between)).find_first_not_of(" \t\n")
               != std::string_view::npos)
        return false;
    WritersWord word;
    return word.read(std::string_view(next.text.data(), next.text.size()))
           && std::ranges::find(QualifiedByHar, word.listForm()) != std::end(QualifiedByHar);
}

std::string CorrectedWord(std::string_view word)
{
    std::string copy(word);
    AnyFinding finding;
    TextChecker checker(finding);
    checker.check(copy);
    return finding.any ? copy : std::string();
}

std::string RightSpelling(std::string_view word)
{
    bool held = false;
    std::string corrected = correctionOf(word, held);
    if (!held)
        return {};
    return corrected.empty() ? std::string(word) : corrected;
}

bool TextChecker::checkPart(std::span<char> part, std::size_t line, std::size_t column, std::size_t offset)
{
    const Judgement judgement = judged(std::string_view(part.data(), part.size()));
    if (!judgement.corrected.empty())
        report(part, judgement.corrected, line, column, offset);
    return judgement.held;
}

// A text repeats its words: each is judged once while it stays in the table.
TextChecker::Judgement TextChecker::judged(std::string_view written)
{
    // A few words (one typed word, a line) are judged as they come; the
    // table is made for a text.
    if ((m_judged.empty() && ++m_judgedWithoutTable <= WordsBeforeTable) || written.size() > LongestJudgedInTable) {
        bool held = false;
        m_scratch = correctionOf(written, held);
        return {m_scratch, held};
    }
    if (m_judged.empty())
        m_judged.resize(JudgedSlots);
    std::uint32_t hash = 2166136261U;
    for (const char c : written)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    const std::size_t index = hash & (JudgedSlots - 1);
    JudgedSlot &slot = m_judged[index];
    if (slot.hash != hash || slot.length != written.size()
        || std::memcmp(slot.word, written.data(), written.size()) != 0) {
        std::string correction = correctionOf(written, slot.held);
        slot.hash = hash;
        slot.length = static_cast<std::uint8_t>(written.size());
        slot.corrected = !correction.empty();
        if (slot.corrected)
            m_corrections[index] = std::move(correction);
        std::memcpy(slot.word, written.data(), written.size());
    }
    return {slot.corrected ? std::string_view(m_corrections[index]) : std::string_view(), slot.held};
}

void TextChecker::report(std::span<char> word, std::string_view corrected, std::size_t line, std::size_t column,
                         std::size_t offset)
{
    const std::string wrong(word.data(), word.size());
    std::memcpy(word.data(), corrected.data(), word.size());
    m_corrected = true;
    m_receiver.found(Finding{line, column, wrong, corrected, offset});
}

// Judged joined ("ja-" and "hon" as "jahon"), failing that as the hyphenated
// word it may be ("xilma-" and "xillar"); only letters change.
void TextChecker::checkBroken(const ScannedWord &word)
{
    const std::span<char> text = word.text;
    for (const bool keepHyphen : {false, true}) {
        std::string joined;
        std::vector<std::size_t> from; // the index in `text` of each byte of `joined`
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool atBreak = c == '-' && i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n');
            if (c == '\r' || c == '\n' || c == ' ' || c == '\t' || (atBreak && !keepHyphen))
                continue;
            joined += c;
            from.push_back(i);
        }
        std::string corrected;
        bool held = false;
        if (!keepHyphen) {
            const Judgement judgement = judged(joined);
            corrected = judgement.corrected;
            held = judgement.held;
        } else {
            corrected = CorrectedWord(joined);
            held = !corrected.empty();
        }
        if (!held)
            continue;
        if (corrected.empty() || corrected == joined)
            return;
        std::string fixed(text.data(), text.size());
        for (std::size_t i = 0; i < joined.size(); ++i)
            fixed[from[i]] = corrected[i];
        report(text, fixed, word.line, word.column, word.offset);
        return;
    }
}
