// Which readings of a word through the table of endings may outvote the word
// as written: right words that a weak reading made wrong, and wrong words
// that only a reading of the table finds.
#include "TextCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The findings of one line as "wrong>right ".
class Recorder final : public CheckReceiver {
public:
    void found(const Finding &f) override { findings += std::string(f.wrong) + ">" + std::string(f.right) + " "; }
    void invalidText(std::size_t) override {}
    std::string findings;
};

std::string checked(std::string text)
{
    Recorder recorder;
    TextChecker checker(recorder);
    checker.check(text);
    return recorder.findings;
}

struct FormsCase {
    const char *name;
    const char *text;
    const char *findings;
};

void PrintTo(const FormsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadWords : public testing::TestWithParam<FormsCase> {};

TEST_P(ReadWords, AsTheWriterMeantThem)
{
    EXPECT_EQ(checked(GetParam().text), GetParam().findings);
}

// Right words that a reading of a list's stem with endings must not outvote.
INSTANTIATE_TEST_SUITE_P(
    RightWords, ReadWords,
    testing::Values(
        // "hur-" (to bark) takes "-ish" and "-ib" after its consonant, not "-sh" or "-b".
        FormsCase{"aNameThatLooksLikeAVerbForm",
                  "Xurshida Xurshidaning Xurshidaga XURSHIDA xursh xurb\n", ""},
        // "ha" (yes) takes no endings: "xaki" is "khaki", no "ha" + "-ki".
        FormsCase{"aStemOfTwoLetters", "xaki xaku xagina Xaki\n", ""},
        // "-cha" after a possessive ending: "as it is", "in my view"; but
        // "Xadicha" is a name, no "had" (a limit) + "-i" + "-cha".
        FormsCase{"chaAfterAPossessive", "o\u02BBz holicha, o\u02BBz holimcha, Xadicha Xadichaning\n", ""},
        // A weak reading as right outvotes a strong one as wrong ("oxun" + "-i").
        FormsCase{"aStemOfTwoLettersAsRight", "ohni ohning\n", ""},
        // Cardamom, beside "xil" (a kind), as "hol" (a state) beside "xol".
        FormsCase{"aWordOfItsOwn", "hil, hilni, hilli choy\n", ""},
        // A soothsayer, as CLDR's Uzbek names the mage.
        FormsCase{"aWordOfItsOwnInTheLatinCorpus", "afsungar | jodugar | kohin | sehrgar\n", ""}),
    [](const testing::TestParamInfo<FormsCase> &info) { return info.param.name; });

// A word broken at a line's end at a syllable, that the list does not hold
// joined, is no compound of the parts that the list holds.
INSTANTIATE_TEST_SUITE_P(
    LineEndBreaks, ReadWords,
    testing::Values(FormsCase{"atASyllableOfARightWord",
                              "Pas-\nxa, Ando-\nxa, xa-\ntollik, hira-\ngana, hos-\ntidagi, Abduqah-\nhor\n", ""},
                    FormsCase{"atTheHyphenOfACompoundOfHeldParts", "xato-\nhabarni\n",
                              "xato-\nhabarni>xato-\nxabarni "}),
    [](const testing::TestParamInfo<FormsCase> &info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    WrongWords, ReadWords,
    testing::Values(
        // The Thai currency is quoted as it stands; with endings it is "baxt" (luck).
        FormsCase{"aQuotedWordTakesNoEndings", "baht bahtsiz bahtsizlik Bahtli\n",
                  "bahtsiz>baxtsiz bahtsizlik>baxtsizlik Bahtli>Baxtli "},
        // A converb after the negation: "until it stops".
        FormsCase{"aConverbAfterTheNegation", "to\u02BBhtamaguncha to\u02BBhtamasdan\n",
                  "to\u02BBhtamaguncha>to\u02BBxtamaguncha to\u02BBhtamasdan>to\u02BBxtamasdan "},
        // A verb stem of three letters ("hurmoq") takes the verb's own endings.
        FormsCase{"aVerbStemOfThreeLetters", "itlar xurib xurmadi\n", "xurib>hurib xurmadi>hurmadi "}),
    [](const testing::TestParamInfo<FormsCase> &info) { return info.param.name; });

} // namespace
