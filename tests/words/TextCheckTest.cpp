// The text check's rules, on texts given to TextChecker piece by piece.
#include "IgnoredWords.h"
#include "ReadInPieces.h"
#include "TextCheck.h"
#include "WordJudge.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Each finding as "offset:wrong>right", checked against the whole text.
class OffsetRecorder final : public CheckReceiver {
public:
    explicit OffsetRecorder(const std::string &whole)
        : m_whole(whole)
    {}
    void found(const Finding &f) override
    {
        EXPECT_EQ(m_whole.substr(f.offset, f.wrong.size()), f.wrong) << "at " << f.offset;
        findings += std::to_string(f.offset) + ":" + std::string(f.wrong) + ">" + std::string(f.right) + " ";
        words += std::string(f.wrong) + ">" + std::string(f.right) + " ";
        places += std::to_string(f.line) + ":" + std::to_string(f.column) + " ";
        corrections.push_back({f.offset, std::string(f.wrong), std::string(f.right)});
    }
    void invalidText(std::size_t) override {}

    std::string findings;
    std::string words; // as findings, without the offsets
    std::string places; // "line:column " of each finding
    std::vector<Correction> corrections;

private:
    const std::string &m_whole;
};

struct PiecesCase {
    const char *name;
    std::vector<std::string> pieces; // those but the last that end in no line end, inside a line
    std::string findings;
};

void PrintTo(const PiecesCase &c, std::ostream *os)
{
    *os << c.name;
}

class FindingOffset : public testing::TestWithParam<PiecesCase> {};

TEST_P(FindingOffset, IsTheWordsPlaceInTheWholeText)
{
    const PiecesCase &c = GetParam();
    std::string whole;
    for (const std::string &piece : c.pieces)
        whole += piece;
    OffsetRecorder recorder(whole);
    TextChecker checker(recorder);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        std::string piece = c.pieces[i];
        checker.check(piece, i + 1 < c.pieces.size() && !piece.ends_with('\n'));
    }
    EXPECT_EQ(recorder.findings, c.findings);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindingOffset,
    testing::Values(PiecesCase{"oneWord", {"xavas\n"}, "0:xavas>havas "},
                    PiecesCase{"afterWideCharacters", {"\u00ABO\u02BBzbek\u00BB xavas\n"}, "12:xavas>havas "},
                    PiecesCase{"byteOrderMarkCounted", {"\uFEFFxavas\n"}, "3:xavas>havas "},
                    PiecesCase{"acrossLines", {"salom\r\n\nxavas hato\n"}, "8:xavas>havas 14:hato>xato "},
                    PiecesCase{"acrossPieces", {"xavas sa", "lom xavas\n", "hato\n"},
                               "0:xavas>havas 12:xavas>havas 18:hato>xato "},
                    PiecesCase{"partOfACompound", {"bo\u2018z-xavas xavas-hirs\n"},
                               "7:xavas>havas 13:xavas>havas "}),
    [](const testing::TestParamInfo<PiecesCase> &info) { return info.param.name; });

// One line of words through the check: the findings as "wrong>right ", and
// the text corrected in place.
struct LineCase {
    const char *name;
    std::string text;
    std::string findings;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string checked(const std::string &text, std::string *corrected = nullptr)
{
    OffsetRecorder recorder(text);
    TextChecker checker(recorder);
    checker.check(text);
    if (corrected != nullptr) {
        *corrected = text;
        ApplyCorrections(*corrected, 0, recorder.corrections);
    }
    return recorder.words;
}

class CheckedLine : public testing::TestWithParam<LineCase> {};

// Each wrong word is reported as written, and once its letters are
// corrected the line gives nothing.
TEST_P(CheckedLine, ReportsEachWrongWordAndNoRightOne)
{
    const LineCase &c = GetParam();
    std::string corrected;
    EXPECT_EQ(checked(c.text, &corrected), c.findings);
    EXPECT_EQ(checked(corrected), "") << corrected;
}

// A word is reported only when every reading of it that the list holds is
// wrong, whatever its endings.
INSTANTIATE_TEST_SUITE_P(
    Endings, CheckedLine,
    testing::Values(
        LineCase{"frequentMisses", "hatolik taxrirlash ogoxlantirish to\u02BBhtatish ximoyalangan\n",
                 "hatolik>xatolik taxrirlash>tahrirlash ogoxlantirish>ogohlantirish "
                 "to\u02BBhtatish>to\u02BBxtatish ximoyalangan>himoyalangan "},
        LineCase{"nounDerivation", "hatoli habarchilik xavaskorlik habarsiz ximoyachi\n",
                 "hatoli>xatoli habarchilik>xabarchilik xavaskorlik>havaskorlik habarsiz>xabarsiz "
                 "ximoyachi>himoyachi "},
        LineCase{"verbForms",
                 "to\u02BBhtadi to\u02BBhtadik to\u02BBhtasa to\u02BBhtayapti to\u02BBhtamadi to\u02BBhtab "
                 "to\u02BBhtaymiz taxrirlaymiz ximoyalanadi\n",
                 "to\u02BBhtadi>to\u02BBxtadi to\u02BBhtadik>to\u02BBxtadik to\u02BBhtasa>to\u02BBxtasa "
                 "to\u02BBhtayapti>to\u02BBxtayapti to\u02BBhtamadi>to\u02BBxtamadi to\u02BBhtab>to\u02BBxtab "
                 "to\u02BBhtaymiz>to\u02BBxtaymiz taxrirlaymiz>tahrirlaymiz ximoyalanadi>himoyalanadi "},
        LineCase{"particlesAndPredicates", "hatomi hatodir hatogina habarman xavasdek\n",
                 "hatomi>xatomi hatodir>xatodir hatogina>xatogina habarman>xabarman xavasdek>havasdek "},
        LineCase{"caseChains", "maxalladagilarga jaxondagi habarnikiga maxalladagini\n",
                 "maxalladagilarga>mahalladagilarga jaxondagi>jahondagi habarnikiga>xabarnikiga "
                 "maxalladagini>mahalladagini "},
        LineCase{"soundChangesAtTheJoint", "xalogi xayqirig\u02BBi shaxri shaxrimiz\n",
                 "xalogi>halogi xayqirig\u02BBi>hayqirig\u02BBi shaxri>shahri shaxrimiz>shahrimiz "},
        LineCase{"noEndingOfOneLetterAfterAShortStem", "Lord-Xau oroli, Xan sulolasi\n", ""},
        LineCase{"noVerbOfTwoLetters", "ax, ex\n", ""},
        LineCase{"noParticleAAfterANoun", "G\u2018arbiy Saxara\n", ""},
        LineCase{"xarBeforeAWordItCannotQualify", "xar kuni Xar bir XAR doim xar\tyili xar\nbiri\n",
                 "xar>har Xar>Har XAR>HAR xar>har xar>har "},
        LineCase{"xarBeforeAnyOtherWord", "xar yuradi, xar. bir xar, kuni xarbir xar-bir xar\n", ""},
        LineCase{"rightWordsWithEndings",
                 "xatolik tahrirlash ogohlantirish to\u02BBxtatish himoyalangan shahri halogi mahalladagilarga "
                 "xabarnikiga to\u02BBxtayapti\n",
                 ""}),
    [](const testing::TestParamInfo<LineCase> &info) { return info.param.name; });

// A word broken at a line's end is judged whole and reported once, at its
// first part; the correction keeps the hyphen and the line break.
INSTANTIATE_TEST_SUITE_P(
    LineEndHyphens, CheckedLine,
    testing::Values(LineCase{"rightWordsStayRight", "Bu ja-\nhon, ta-\r\n  xi-\nna dun-\nyo\n", ""},
                    LineCase{"wrongWordOnce", "Bu ja-\nxon ha-\n  to\n", "ja-\nxon>ja-\nhon ha-\n  to>xa-\n  to "},
                    LineCase{"withEndings", "hato-\r\nlik taxrir-\nlash\n",
                             "hato-\r\nlik>xato-\r\nlik taxrir-\nlash>tahrir-\nlash "},
                    LineCase{"aHyphenatedWordBrokenAtItsHyphen", "hilma-\nxillar xilma-\nxillar\n",
                             "hilma-\nxillar>xilma-\nxillar "}),
    [](const testing::TestParamInfo<LineCase> &info) { return info.param.name; });

struct ColumnsCase {
    const char *name;
    std::string text;
    std::string places;
};

void PrintTo(const ColumnsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Columns : public testing::TestWithParam<ColumnsCase> {};

// Columns count characters, and a tab goes on to the next of the stops that
// stand every 8 columns, as GNU tools and Vim's "%v" count.
TEST_P(Columns, CountTabStopsEvery8)
{
    const ColumnsCase &c = GetParam();
    OffsetRecorder recorder(c.text);
    TextChecker checker(recorder);
    std::string piece = c.text;
    checker.check(piece);
    EXPECT_EQ(recorder.places, c.places);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Columns,
    testing::Values(ColumnsCase{"tabFirst", "\txavas\n", "1:9 "}, ColumnsCase{"tabAfterOne", "a\txavas\n", "1:9 "},
                    ColumnsCase{"tabAtTheLastColumnBeforeAStop", "1234567\txavas\n", "1:9 "},
                    ColumnsCase{"tabAtAStop", "12345678\txavas\n", "1:17 "},
                    ColumnsCase{"tabsAfterWideCharacters", "\u00ABO\u02BBzbek\u00BB\t\txavas\txavas\n", "1:25 1:33 "},
                    ColumnsCase{"tabsInTheIndentOfABrokenWord", "xavas ja-\n\t xon\txavas\n", "1:1 1:7 2:17 "}),
    [](const testing::TestParamInfo<ColumnsCase> &info) { return info.param.name; });

class NotText : public testing::TestWithParam<LineCase> {};

// What is no prose, and a word that holds a control character, is left alone.
TEST_P(NotText, IsLeftAlone)
{
    EXPECT_EQ(checked(GetParam().text), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NotText,
    testing::Values(LineCase{"controlCharacters",
                             std::string("xa\0vo xa\x01vas xa\x1Fvas xa\x7Fvas xa\u0085vas xavas\x02 \x03xavas", 48)
                                 + " \fxavas\vxavas\n",
                             "xavas>havas xavas>havas "},
                    LineCase{"links", "https://xavo.uz/xabar?x=havas <http://maxalla.uz> www.maxalla.uz/xato "
                                      "WWW.Xavo.uz xavas\n", "xavas>havas "},
                    LineCase{"hostNames", "maxalla.uz, (xavo.com) xabar.xavo.uz/hato xavas. Xavas.\n",
                             "xavas>havas Xavas>Havas "},
                    LineCase{"wideBlanksEndARun", "xavo.uz\u00A0hato va\u2009xamma@maxalla.uz\u3000xavas\n",
                             "hato>xato xavas>havas "},
                    LineCase{"emailAddressesAndHandles", "xamma@maxalla.uz <xato@xavo.uz> @xavo_uz @Xavo xavas @ xavas\n",
                             "xavas>havas xavas>havas "},
                    LineCase{"paths", "/home/xavo/hato.txt ~/xavo C:\\Users\\Xavo ./xavo ../xavo D:/xavo va/xavas\n",
                             "xavas>havas "},
                    LineCase{"lettersJoinedToDigitsOrUnderscores", "xavo2 2xavas xavas_uz _xavas xavas2xavas 5-xavas\n",
                             "xavas>havas "}),
    [](const testing::TestParamInfo<LineCase> &info) { return info.param.name; });

// The one judgement of a word: its verdict, and the word as its corrections leave it.
TEST(WordJudge, JudgesEachKindOfWord)
{
    using V = Judgement::Verdict;
    const std::tuple<const char *, V, const char *> words[] = {
        {"hatolik", V::Wrong, "xatolik"},         {"Xavasni", V::Wrong, "Havasni"},
        {"to\u02BBhtatish", V::Wrong, "to\u02BBxtatish"}, {"xatolik", V::Right, "xatolik"},
        {"qalam", V::Unknown, "qalam"},           {"xar", V::Right, "xar"},
        {"holi", V::Right, "holi"},               {"hol", V::Right, "hol"},
        {"hato-habar", V::Wrong, "xato-xabar"},   {"xavas'", V::Wrong, "havas'"},
        {"xavas\u2019", V::Wrong, "havas\u2019"},  {"Hatolar", V::Ignored, "Hatolar"},
        {"hatolar-habar", V::Wrong, "hatolar-xabar"},   {"", V::Unknown, ""}};
    IgnoredWords ignored;
    ignored.insert("HATOLAR");
    WordJudge judge(&ignored);
    for (const auto &[word, verdict, corrected] : words) {
        const Judgement &judgement = judge.judge(word);
        EXPECT_EQ(judgement.verdict, verdict) << word;
        EXPECT_EQ(WordJudge::Corrected(word, judgement), corrected) << word;
    }
    // A word broken at a line's end is ignored as the finding shows it, in
    // either of its readings.
    EXPECT_EQ(judge.judgeBroken("ja-\n  xon").verdict, V::Wrong);
    EXPECT_EQ(judge.judgeBroken("hilma-\nxillar").verdict, V::Wrong);
    ignored.insert("ja-\n  xon");
    ignored.insert("hilma-\r\nxillar");
    EXPECT_EQ(judge.judgeBroken("ja-\nxon").verdict, V::Ignored);
    EXPECT_EQ(judge.judgeBroken("Hilma-\nxillar").verdict, V::Ignored);
}

TEST(LineEndHyphens, FindingIsAtTheFirstPart)
{
    const std::string text = "salom\nBu ja-\nxon\n";
    OffsetRecorder recorder(text);
    TextChecker checker(recorder);
    std::string piece = text;
    checker.check(piece);
    EXPECT_EQ(recorder.findings, "9:ja-\nxon>ja-\nhon ");
}

// Where a reader had to cut after a broken word (a buffer of such lines
// alone), both its parts are left alone.
TEST(LineEndHyphens, BothPartsAcrossACutAreLeftAlone)
{
    const std::string text = "Bu ja-\nhon\n";
    OffsetRecorder recorder(text);
    TextChecker checker(recorder);
    std::string one = "Bu ja-\n", two = "hon\n";
    checker.check(one, true);
    checker.check(two);
    EXPECT_EQ(recorder.findings, "");
}

// A long text has its words judged once and remembered: each wrong word is
// still reported each time, and a right one that follows it never is.
class RepeatedWord : public testing::TestWithParam<std::pair<const char *, const char *>> {};

TEST_P(RepeatedWord, IsReportedEachTime)
{
    const auto &[wrong, right] = GetParam();
    std::string text, expected;
    for (int line = 0; line < 200; ++line) {
        text += std::string("Bu ") + wrong + " xabar " + right + " holi.\n";
        expected += std::string(wrong) + ">" + right + " ";
    }
    OffsetRecorder recorder(text);
    TextChecker checker(recorder);
    std::string piece = text;
    checker.check(piece);
    EXPECT_EQ(recorder.words, expected);
}

INSTANTIATE_TEST_SUITE_P(TextCheck, RepeatedWord,
                         testing::Values(std::pair{"habar", "xabar"},
                                         std::pair{"habarlashtirilganlarimizdan", "xabarlashtirilganlarimizdan"}));

// A cut inside a line, anywhere: the check in two pieces corrects nothing
// that the check of the whole text leaves, also where only the whole run
// between blanks tells that it is no prose.
TEST(CutInsideALine, CorrectsNoMoreThanTheWholeText)
{
    const std::string texts[] = {
        "Sayt: https://xavo.uz/xabar/xat ok",
        "yoz /home/xavo/xat.txt xavas",
        "xamma@maxalla.uz va www.maxalla.uz",
        "o'@honaga a o'`honaga xAvAs",
        "C:\\Users\\Xavo\\xat @xavo_uz xavo2",
        "hato' -\xfc-\nO\u02BBxo\u02BB! xavas",
        "bu ja-xavas-\nxavo.uz://x xavas",
        "Bu ja-\r\n  hon, hos-\r\n \xff xavas",
    };
    for (const std::string &text : texts) {
        OffsetRecorder none(text);
        TextChecker(none).check(text);
        std::string whole = text;
        ApplyCorrections(whole, 0, none.corrections);
        for (std::size_t cut = 1; cut < text.size(); ++cut) {
            OffsetRecorder recorder(text);
            TextChecker checker(recorder);
            checker.check(std::string_view(text).substr(0, cut), true);
            checker.check(std::string_view(text).substr(cut));
            std::string pieces = text;
            ApplyCorrections(pieces, 0, recorder.corrections);
            for (std::size_t i = 0; i < text.size(); ++i)
                EXPECT_TRUE(pieces[i] == text[i] || pieces[i] == whole[i])
                    << "cut at " << cut << " of \"" << text << "\" corrected at " << i << ": " << pieces;
        }
    }
}

// Read by a reader with a buffer of any size, a text gives the findings of
// the whole text: no rule is lost at a cut, whether the cut falls right
// after "xar" and its line end, inside a word broken at a line's end, or in
// a CRLF line end.
TEST(ReadInPieces, EveryBufferSizeFindsWhatTheWholeTextDoes)
{
    const std::string texts[] = {
        "Salom.\nxar\nkuni keldi, xar\n\n  bir kishi\n",
        "Bu ja-\nxon, hato-\r\n  lik xar\r\nkuni\r\n",
        "xavas\nxar\nxar\nkuni, ha-\n  to\n",
    };
    for (const std::string &text : texts) {
        OffsetRecorder whole(text);
        TextChecker(whole).check(text);
        ASSERT_NE(whole.findings, "") << text;
        for (std::size_t size = 1; size <= text.size() + 1; ++size) {
            OffsetRecorder recorder(text);
            TextChecker checker(recorder);
            const bool inside = ReadInPieces(text, size, [&](std::string_view piece, bool insideALine) {
                checker.check(piece, insideALine);
            });
            if (!inside) {
                EXPECT_EQ(recorder.findings, whole.findings) << "a buffer of " << size << " bytes: " << text;
            }
        }
        // The buffer that the program reads with, ending right after each byte.
        for (std::size_t pad = 0; pad < text.size(); ++pad) {
            const std::string padded = std::string((1 << 18) - pad, ' ') + text;
            OffsetRecorder recorder(padded), padWhole(padded);
            TextChecker(padWhole).check(padded);
            TextChecker checker(recorder);
            ReadInPieces(padded, 1 << 18, [&](std::string_view piece, bool insideALine) { checker.check(piece, insideALine); });
            EXPECT_EQ(recorder.words, padWhole.words) << "cut after byte " << pad << " of " << text;
        }
    }
}

} // namespace
