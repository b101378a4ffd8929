#include "WordJudge.h"

#include "IgnoredWords.h"
#include "JudgedWords.h"
#include "OwnWords.h"
#include "SpellingIndex.h"
#include "TextUnits.h"
#include "WordForms.h"
#include "WritersWord.h"

#include <algorithm>
#include <array>

namespace {

// Words that "har" (every) qualifies and "xar" (a donkey) cannot stand
// before: "xar kuni" is a misspelt "har kuni".
constexpr std::string_view QualifiedByHar[] = {
    "bir", "biri", "birimiz", "biringiz", "birining", "birini", "biriga", "biridan", "birida", "birov", "doim",
    "xil", "xildagi", "safar", "qanday", "qaysi", "kim", "kimning", "kimni", "kimga", "nima", "narsa", "kuni",
    "kun", "kecha", "kechasi", "yili", "yil", "oy", "oyda", "hafta", "haftada", "gal", "zamon", "vaqt", "joyda",
    "yerda", "tomonlama", "tomondan", "ikki", "ikkala", "ikkisi", "uch", "to`rt", "besh", "soat", "daqiqa", "tong",
    "ertalab", "kishi", "odam", "inson", "sohada", "holda", "turli", "qadamda", "lahza", "qachon"};

bool hasDecisiveLetter(std::string_view word)
{
    return std::ranges::any_of(word, IsDecisiveLetter);
}

bool isNoteRow(const WordListRow &row)
{
    return row.ResultText.find(' ') != std::string_view::npos;
}

// The length in bytes of the apostrophe sign that ends `word`, or 0.
std::size_t finalSignLength(std::string_view word)
{
    for (std::size_t sign = 1; sign <= 3 && sign < word.size(); ++sign) {
        if (ApostropheSignLength(word.substr(word.size() - sign)) == sign)
            return sign;
    }
    return 0;
}

// Calls `visit(at, part)` for each part of a word between its hyphens, an
// empty one too.
template <typename Visit>
void forEachPart(std::string_view word, Visit visit)
{
    for (std::size_t start = 0; start <= word.size();) {
        const std::size_t end = std::min(word.find('-', start), word.size());
        visit(start, word.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

// What the sources hold of one word read whole and as stems with endings.
struct WordJudge::Reading {
    bool held = false;     // some reading is held
    std::string corrected; // the correction as written, as long as the word; empty when right or unknown
    bool bySource = false; // the correction is the second source's
};

WordJudge::WordJudge(const IgnoredWords *ignored, const WordSource *more)
    : m_ignored(ignored)
    , m_more(more)
    , m_judged(std::make_unique<JudgedWords>())
{}

WordJudge::~WordJudge() = default;

// The word is wrong only when every reading that a source holds is a wrong
// spelling: a word whose tail merely looks like an ending ("holi" is "hol" +
// "i", and "xoli" is a row) is left alone. The longest such reading gives
// the correction: the stem's decisive letters as the source has them, the
// rest as written. A weak reading (WordForms.h) counts only when it is right.
WordJudge::Reading WordJudge::read(std::string_view written) const
{
    Reading result;
    WritersWord word;
    if (!word.read(written))
        return result;
    const std::string_view listForm = word.listForm();
    std::string corrected;
    bool right = false;
    ForEachStemReading(listForm, [&](const StemReading &reading) {
        std::string_view rightSpelling;
        if (const WordListRow *row = FindSpelling(reading.lookUp)) {
            rightSpelling = isNoteRow(*row) || IsWordOfItsOwn(reading.lookUp, reading.stemLength < listForm.size()) ? reading.lookUp : row->ResultText;
        }
        // A weak reading may tell that the word is right, never that it is wrong.
        if (rightSpelling.empty() || (reading.weak && rightSpelling != reading.lookUp))
            return true;
        result.held = true;
        if (rightSpelling == reading.lookUp) {
            right = true;
            return false;
        }
        if (corrected.empty()) {
            corrected = listForm;
            for (std::size_t i = 0; i < reading.stemLength; ++i) {
                if (IsDecisiveLetter(corrected[i]))
                    corrected[i] = rightSpelling[i + (i >= reading.insertedAt ? 1 : 0)];
            }
        }
        return true;
    });
    // The second source, asked once after the rows for the whole word: it
    // corrects what no reading of theirs holds, and a word it holds as right
    // (a name, a word of its own) is right though it looks like a stem of
    // theirs with endings ("Xurshida").
    if (!right && m_more != nullptr && FindSpelling(listForm) == nullptr) {
        const std::string_view more = m_more->rightSpelling(listForm);
        if (more.size() == listForm.size()) {
            right = more == listForm;
            if (!result.held) {
                corrected = more;
                result.bySource = true;
            }
            result.held = true;
        }
    }
    if (right || corrected.empty())
        return result;
    corrected = word.asWritten(corrected);
    if (corrected.size() == written.size())
        result.corrected = std::move(corrected);
    return result;
}

Judgement WordJudge::judgeUncached(std::string_view word) const
{
    Judgement judgement;
    const auto fromReading = [&](const Reading &reading, std::size_t at, std::size_t length) {
        if (!reading.corrected.empty())
            judgement.wrong.push_back({at, length, reading.corrected, reading.bySource});
    };
    if (const Reading whole = read(word); whole.held) {
        fromReading(whole, 0, word.size());
        judgement.verdict = judgement.wrong.empty() ? Judgement::Verdict::Right : Judgement::Verdict::Wrong;
        return judgement;
    }
    // A final apostrophe sign may be a closing quote after all.
    if (const std::size_t sign = finalSignLength(word)) {
        word.remove_suffix(sign);
        if (const Reading bare = read(word); bare.held) {
            fromReading(bare, 0, word.size());
            judgement.verdict = judgement.wrong.empty() ? Judgement::Verdict::Right : Judgement::Verdict::Wrong;
            return judgement;
        }
    }
    // A compound that no source holds whole, part by part.
    if (word.find('-') == std::string_view::npos)
        return judgement;
    bool anyHeld = false, allHeld = true;
    forEachPart(word, [&](std::size_t at, std::string_view part) {
        if (part.empty() || !hasDecisiveLetter(part))
            return;
        const Reading reading = read(part);
        anyHeld = anyHeld || reading.held;
        allHeld = allHeld && reading.held;
        fromReading(reading, at, part.size());
    });
    if (!judgement.wrong.empty())
        judgement.verdict = Judgement::Verdict::Wrong;
    else if (anyHeld && allHeld)
        judgement.verdict = Judgement::Verdict::Right;
    return judgement;
}

// The judgement without the parts that the writer asked to leave alone:
// the word itself, or a part of it as written.
const Judgement &WordJudge::withoutIgnored(std::string_view word, const Judgement &judgement)
{
    if (judgement.verdict != Judgement::Verdict::Wrong || m_ignored == nullptr || m_ignored->size() == 0)
        return judgement;
    Judgement kept{Judgement::Verdict::Ignored, {}};
    if (!m_ignored->contains(word)) {
        for (const WrongPart &part : judgement.wrong) {
            if (!m_ignored->contains(word.substr(part.at, part.length)))
                kept.wrong.push_back(part);
        }
    }
    if (!kept.wrong.empty())
        kept.verdict = Judgement::Verdict::Wrong;
    m_last = std::move(kept);
    return m_last;
}

const Judgement &WordJudge::judge(std::string_view word)
{
    return withoutIgnored(word, m_judged->find(*this, word));
}

bool WordJudge::holds(std::string_view word, bool everyPart) const
{
    if (read(word).held)
        return true;
    if (const std::size_t sign = finalSignLength(word); sign > 0 && read(word.substr(0, word.size() - sign)).held)
        return true;
    if (word.find('-') == std::string_view::npos)
        return false;
    bool any = false, every = true;
    forEachPart(word, [&](std::size_t, std::string_view part) {
        const bool held = !part.empty() && hasDecisiveLetter(part) && read(part).held;
        any = any || held;
        every = every && held;
    });
    return everyPart ? every : any;
}

const Judgement &WordJudge::judgeBroken(std::string_view text)
{
    m_last = {};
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
        // Joined, the word is judged if a source holds it or a part of it;
        // with its hyphen, only if a source holds it whole or each part:
        // "Abduqah-" and "hor" are no "xor", nor "Pas-" and "xa" a "ha". Both
        // tests ignore the letters that a correction changes, so that a
        // corrected word is judged as it was.
        if (!holds(joined, keepHyphen))
            continue;
        Judgement judgement = judgeUncached(joined);
        if (judgement.verdict == Judgement::Verdict::Wrong) {
            judgement = withoutIgnored(joined, judgement);
            m_last = {};
            // Ignored as the writer added it: joined without the break.
            if (judgement.verdict == Judgement::Verdict::Ignored
                || (m_ignored != nullptr && m_ignored->contains(IgnoredWords::Unbroken(text)))) {
                m_last.verdict = Judgement::Verdict::Ignored;
                return m_last;
            }
            std::string fixed(text);
            const std::string corrected = Corrected(joined, judgement);
            for (std::size_t i = 0; i < joined.size(); ++i)
                fixed[from[i]] = corrected[i];
            m_last.wrong.push_back({0, text.size(), std::move(fixed),
                                    std::ranges::any_of(judgement.wrong, [](const WrongPart &p) { return p.bySource; })});
        }
        m_last.verdict = judgement.verdict;
        return m_last;
    }
    return m_last;
}

bool WordJudge::mayBeHar(std::string_view word) const
{
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    return word.size() == 3 && lower(word[0]) == 'x' && lower(word[1]) == 'a' && lower(word[2]) == 'r'
           && !(m_ignored != nullptr && m_ignored->size() > 0 && m_ignored->contains(word));
}

std::string WordJudge::harBefore(std::string_view word, std::string_view next) const
{
    if (!mayBeHar(word))
        return {};
    WritersWord read;
    if (!read.read(next) || std::ranges::find(QualifiedByHar, read.listForm()) == std::end(QualifiedByHar))
        return {};
    std::string har(word);
    har[0] = har[0] == 'X' ? 'H' : 'h';
    return har;
}

std::string WordJudge::answer(std::string_view word)
{
    WritersWord read;
    if (read.read(word)) {
        if (const WordListRow *row = FindSpelling(read.listForm()))
            return read.asWritten(row->ResultText);
    }
    const Judgement &judgement = m_judged->find(*this, word);
    if (judgement.verdict == Judgement::Verdict::Unknown)
        return {};
    return Corrected(word, judgement);
}

std::string WordJudge::Corrected(std::string_view word, const Judgement &judgement)
{
    std::string corrected(word);
    for (const WrongPart &part : judgement.wrong)
        corrected.replace(part.at, part.length, part.right);
    return corrected;
}
