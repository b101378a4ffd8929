#include "WordForms.h"

#include "WordList.h"
#include "WritersWord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t NoInsertion = static_cast<std::size_t>(-1);
constexpr std::size_t MinimumVerbStem = 3;
constexpr std::size_t MinimumStem = 2;
// A stem of two letters ("ha", "oh") with endings is weak: "xaki" is khaki,
// no "ha" + "-ki", but "ohni" is "oh" + "-ni".
constexpr std::size_t MinimumStrongStem = 3;

bool isVowel(char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

bool isConsonant(char c)
{
    return c >= 'a' && c <= 'z' && !isVowel(c);
}

// Where stems may end: bit `end` of `noun`, `verb`; for the weak ends, by
// way of a weak reading only.
struct StemEnds {
    std::bitset<WritersWord::MaxLength + 1> noun;
    std::bitset<WritersWord::MaxLength + 1> verb;
};

// Every ending of the table in one trie read from a word's end backwards;
// each node says which classes have an ending that ends there.
class EndingTrie {
public:
    EndingTrie()
    {
        m_nodes.emplace_back();
        for (std::size_t c = 0; c < EndingClasses.size(); ++c) {
            for (std::string_view ending : EndingClasses[c].endings) {
                std::size_t node = 0;
                for (auto letter = ending.rbegin(); letter != ending.rend(); ++letter) {
                    const std::size_t i = indexOf(*letter);
                    if (m_nodes[node].next[i] == 0) {
                        m_nodes[node].next[i] = static_cast<std::uint16_t>(m_nodes.size());
                        m_nodes.emplace_back();
                    }
                    node = m_nodes[node].next[i];
                }
                const std::uint64_t classBit = std::uint64_t{1} << c;
                m_nodes[node].classes |= classBit;
                for (const JointForms &joint : EndingClasses[c].joints) {
                    if (ending == joint.afterAConsonant)
                        m_nodes[node].afterAVowelNot |= classBit;
                    if (ending == joint.afterAVowel)
                        m_nodes[node].afterAConsonantNot |= classBit;
                }
            }
        }
    }

    struct Node {
        std::array<std::uint16_t, 27> next{}; // 0: none (the root is no child)
        std::uint64_t classes = 0;
        // The classes whose ending here may not follow a vowel, a consonant.
        std::uint64_t afterAVowelNot = 0;
        std::uint64_t afterAConsonantNot = 0;
    };

    // The node after `node` by `letter`, or none.
    const Node *step(const Node &node, char letter) const
    {
        const std::size_t i = indexOf(letter);
        return i < 27 && node.next[i] != 0 ? &m_nodes[node.next[i]] : nullptr;
    }
    const Node &root() const { return m_nodes[0]; }

private:
    static std::size_t indexOf(char letter)
    {
        return letter == '`' ? 26 : static_cast<std::size_t>(static_cast<unsigned char>(letter - 'a'));
    }

    std::vector<Node> m_nodes;
};

// A filter in front of the list: false for most texts that no row accepts,
// true for every one that a row does, at the cost of a few loads. And one
// for stems: true for each start of a word that may read as a row's stem.
class ListedSpellings {
public:
    ListedSpellings()
    {
        for (const WordListRow &row : WordList) {
            for (std::string_view spelling : row.AcceptedSpellings) {
                m_spellings[keyOf(spelling)] = true;
                addStems(spelling);
            }
        }
    }

    bool mayHold(std::string_view text) const { return m_spellings[keyOf(text)]; }
    bool mayBeAStem(std::string_view text) const { return m_stems[keyOf(text)]; }

private:
    static constexpr std::size_t Bits = std::size_t{1} << 16;

    static std::size_t keyOf(std::string_view text)
    {
        const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(text[i])); };
        const std::size_t n = text.size();
        if (n < 2)
            return n;
        return (n * 0x9E37 + at(0) * 0x3F1 + at(1) * 0x83 + at(n - 1) * 0x2B1 + at(n - 2) * 0x1F
                + at(n / 2) * 0x7) & (Bits - 1);
    }

    // As a stem may stand in a word: itself, a verb without its "moq", a
    // final "k" or "q" as "g" or "g`", its last vowel dropped.
    void addStems(std::string_view spelling)
    {
        const std::string text(spelling);
        m_stems[keyOf(text)] = true;
        if (text.ends_with(VerbListEnding))
            m_stems[keyOf(text.substr(0, text.size() - VerbListEnding.size()))] = true;
        if (text.ends_with('k'))
            m_stems[keyOf(text.substr(0, text.size() - 1) + "g")] = true;
        if (text.ends_with('q'))
            m_stems[keyOf(text.substr(0, text.size() - 1) + "g`")] = true;
        if (text.size() >= 3 && isVowel(text[text.size() - 2]))
            m_stems[keyOf(text.substr(0, text.size() - 2) + text.back())] = true;
    }

    std::bitset<Bits> m_spellings;
    std::bitset<Bits> m_stems;
};

// Each table above, built once on first use.
template <typename Table>
const Table &built()
{
    static const Table table;
    return table;
}

class Analysis {
public:
    explicit Analysis(std::string_view word)
        : m_word(word)
        , m_trie(built<EndingTrie>())
    {}

    // The endings that may end the word before `end`, of any class that
    // `follows` allows (the bits of EndingClass::follows). An ending whose
    // form the letter before it does not ask for ("hur-" + "-sh") or of a
    // weak class makes the rest of the reading weak.
    void walk(std::size_t end, std::uint64_t follows, bool weak = false)
    {
        StemEnds &ends = weak ? m_weakEnds : m_ends;
        ends.noun[end] = ends.noun[end] || (follows & 1) != 0;
        ends.verb[end] = ends.verb[end] || (follows & 2) != 0;
        const std::uint64_t allowed = follows >> 2;
        const EndingTrie::Node *node = &m_trie.root();
        for (std::size_t before = end; before > MinimumStem;) {
            node = m_trie.step(*node, m_word[--before]);
            if (node == nullptr)
                return;
            const std::uint64_t unfit = endsInAVowel(before) ? node->afterAVowelNot : node->afterAConsonantNot;
            for (std::uint64_t classes = node->classes & allowed; classes != 0; classes &= classes - 1) {
                const auto c = static_cast<std::size_t>(std::countr_zero(classes));
                const std::uint64_t classBit = std::uint64_t{1} << c;
                const bool weakHere = weak || (unfit & classBit) != 0 || EndingClasses[c].weak;
                // A strong way there makes a weak one needless; a weak one, a second weak one.
                if ((m_seen[before] & classBit) != 0 || (weakHere && (m_seenWeakly[before] & classBit) != 0))
                    continue;
                (weakHere ? m_seenWeakly : m_seen)[before] |= classBit;
                walk(before, EndingClasses[c].follows, weakHere);
            }
        }
    }

    const StemEnds &ends() const { return m_ends; }
    const StemEnds &weakEnds() const { return m_weakEnds; }

private:
    // Whether the word's letters before `end` end in a vowel ("o`" is one,
    // "g`" and the glottal stop's sign are not).
    bool endsInAVowel(std::size_t end) const
    {
        if (m_word[end - 1] == '`')
            return end >= 2 && m_word[end - 2] == 'o';
        return isVowel(m_word[end - 1]);
    }

    std::string_view m_word;
    const EndingTrie &m_trie;
    StemEnds m_ends;
    StemEnds m_weakEnds;
    // The classes whose endings were taken off before each index, by a strong and by a weak reading.
    std::array<std::uint64_t, WritersWord::MaxLength + 1> m_seen{};
    std::array<std::uint64_t, WritersWord::MaxLength + 1> m_seenWeakly{};
};

} // namespace

void ForEachStemReading(std::string_view word, bool (*read)(const StemReading &, void *), void *context)
{
    if (word.size() > WritersWord::MaxLength)
        return;
    // The list spells every word with "x" or "h": a stem needs one.
    std::size_t firstDecisive = 0;
    while (firstDecisive < word.size() && word[firstDecisive] != 'h' && word[firstDecisive] != 'x')
        ++firstDecisive;
    if (firstDecisive == word.size())
        return;
    const ListedSpellings &listed = built<ListedSpellings>();
    // The stem being looked up, changed in place and restored.
    std::array<char, WritersWord::MaxLength + VerbListEnding.size()> stem;
    std::ranges::copy(word, stem.begin());
    bool weak = false; // of the readings being tried
    const auto tryStem = [&](std::size_t length, std::size_t end, std::size_t insertedAt) {
        const std::string_view lookUp(stem.data(), length);
        return !listed.mayHold(lookUp) || read(StemReading{lookUp, end, insertedAt, weak}, context);
    };
    // Most words of a text are the list's own as they stand, or start with
    // no stem of the list at all.
    if (!tryStem(word.size(), word.size(), NoInsertion))
        return;
    // A verb's stem has three letters at least: "ahmoq" (a fool) is no verb "ah-".
    std::ranges::copy(VerbListEnding, stem.begin() + static_cast<std::ptrdiff_t>(word.size()));
    if (word.size() >= MinimumVerbStem && !tryStem(word.size() + VerbListEnding.size(), word.size(), NoInsertion))
        return;
    const auto mayBeAStem = [&](std::size_t end) { return listed.mayBeAStem(word.substr(0, end)); };
    std::size_t longest = word.size() - 1;
    while (longest > firstDecisive && longest >= MinimumStem && !mayBeAStem(longest))
        --longest;
    if (longest <= firstDecisive || longest < MinimumStem)
        return;
    Analysis analysis(word);
    analysis.walk(word.size(), ~std::uint64_t{0});
    const StemEnds &ends = analysis.ends();
    const StemEnds &weakEnds = analysis.weakEnds();
    for (std::size_t end = longest; end > firstDecisive && end >= MinimumStem; --end) {
        if (!mayBeAStem(end))
            continue;
        if (ends.noun[end] || weakEnds.noun[end]) {
            weak = !ends.noun[end] || end < MinimumStrongStem;
            if (!tryStem(end, end, NoInsertion))
                return;
            if (end < word.size() && isVowel(word[end])) {
                // A final "k" or "q" is written "g" or "g`" before a vowel.
                if (word.substr(0, end).ends_with("g`")) {
                    stem[end - 2] = 'q';
                    const bool goOn = tryStem(end - 1, end, NoInsertion);
                    stem[end - 2] = 'g';
                    if (!goOn)
                        return;
                } else if (word[end - 1] == 'g') {
                    stem[end - 1] = 'k';
                    const bool goOn = tryStem(end, end, NoInsertion);
                    stem[end - 1] = 'g';
                    if (!goOn)
                        return;
                }
                // A vowel between the last two consonants drops ("shahri").
                if (end >= 3 && isConsonant(word[end - 1]) && isConsonant(word[end - 2])) {
                    stem[end] = word[end - 1];
                    for (const char vowel : {'i', 'u', 'a'}) {
                        stem[end - 1] = vowel;
                        if (!tryStem(end + 1, end, end - 1)) {
                            stem[end - 1] = word[end - 1];
                            return;
                        }
                    }
                    stem[end - 1] = word[end - 1];
                }
            }
        }
        if ((ends.verb[end] || weakEnds.verb[end]) && end >= MinimumVerbStem) {
            weak = !ends.verb[end];
            std::ranges::copy(VerbListEnding, stem.begin() + static_cast<std::ptrdiff_t>(end));
            if (!tryStem(end + VerbListEnding.size(), end, NoInsertion))
                return;
        }
    }
}
