#include "LookUpWord.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Case {
    std::string_view query;
    std::string_view expected;
};

void expectAnswers(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "query \"" << c.query << "\"");
        EXPECT_EQ(LookUpWord(c.query), c.expected);
    }
}

// Written from the published list, not from the table in the code.
TEST(LookUpWord, AnswersTheTellingRows)
{
    // clang-format off
    expectAnswers({
        {"duhovka", "duxovka"}, {"duxovka", "duxovka"},
        {"xa", "ha"}, {"ha", "ha"},
        {"xavas", "havas"}, {"havas", "havas"},
        {"xay`at", "hay`at"}, {"hay`at", "hay`at"},
        {"xamjixat", "hamjihat"}, {"xamjihat", "hamjihat"}, {"hamjixat", "hamjihat"}, {"hamjihat", "hamjihat"},
        {"xar", "har (xar forsiy `eshak` degani)"}, {"har", "har (xar forsiy `eshak` degani)"},
        {"xis-tuyg`u", "his-tuyg`u"}, {"his-tuyg`u", "his-tuyg`u"},
        {"xusnixat", "husnixat"}, {"xusnihat", "husnixat"}, {"husnixat", "husnixat"}, {"husnihat", "husnixat"},
        {"hayrihoh", "xayrixoh"}, {"xayrixox", "xayrixoh"}, {"hayrixoh", "xayrixoh"}, {"hayrihox", "xayrixoh"},
        {"hayrixox", "xayrixoh"}, {"xayrihoh", "xayrixoh"}, {"xayrihox", "xayrixoh"}, {"xayrixoh", "xayrixoh"},
        {"hilma-hil", "xilma-xil"}, {"xilma-hil", "xilma-xil"}, {"hilma-xil", "xilma-xil"}, {"xilma-xil", "xilma-xil"},
        {"hirs", "xirs"}, {"xirs", "xirs"},
        {"hol", "xol"}, {"xol", "xol"},
        {"hush", "xush"}, {"xush", "xush"},
        {"berahm", "berahm"}, {"daraxt", "daraxt"}, {"mohiyat", "mohiyat"}, {"tahsin", "tahsin"},
        {"ruh", "ruh (rux(shaxmatda))"}, {"rux", "ruh (rux(shaxmatda))"},
        {"shoh", "shox (shoh bu-hukmdor)"}, {"shox", "shox (shoh bu-hukmdor)"},
        {"o`thona", "o`txona"}, {"o`txona", "o`txona"},
        {"xo`r", "xo`r"}, {"ho`r", "xo`r"},
    });
    // clang-format on
}

TEST(LookUpWord, AnswersTheRowsThatAreEasyToConfuse)
{
    // clang-format off
    expectAnswers({
        // The shortest spellings.
        {"oh", "oh"}, {"ox", "oh"}, {"ha", "ha"}, {"xa", "ha"},
        // A word and the same word with a suffix are rows of their own, far apart.
        {"hashamat", "hashamat"}, {"xashamat", "hashamat"},
        {"hashamatli", "hashamatli"}, {"xashamatli", "hashamatli"},
        {"qahr", "qahr"}, {"qaxr", "qahr"},
        {"qahqaha", "qahqaha"}, {"qahqaxa", "qahqaha"}, {"qaxqaha", "qahqaha"}, {"qaxqaxa", "qahqaha"},
        {"behayo", "behayo"}, {"bexayo", "behayo"},
        {"gulxayri", "gulxayri"}, {"gulhayri", "gulxayri"},
        // The longest spelling.
        {"xo`jasizlarcha", "xo`jasizlarcha"}, {"ho`jasizlarcha", "xo`jasizlarcha"},
    });
    // clang-format on
}

TEST(LookUpWord, AcceptsTheSingleSpellingRowsOnlyAsWritten)
{
    // clang-format off
    expectAnswers({
        {"berahm", "berahm"}, {"beraxm", ""},
        {"daraxt", "daraxt"}, {"darahx", ""}, {"daraht", ""},
        {"mohiyat", "mohiyat"}, {"moxiyat", ""},
        {"tahsin", "tahsin"}, {"taxsin", ""},
    });
    // clang-format on
}

TEST(LookUpWord, RejectsWhatNoRowHolds)
{
    const std::string longText(100000, 'h');
    const std::string nulInside("hav\0as", 6);
    const std::string nulAfter("havas\0", 6);
    // clang-format off
    expectAnswers({
        {"", ""},
        {"Havas", ""}, {"HAVAS", ""}, {"havaS", ""},
        {" havas", ""}, {"havas ", ""}, {" ", ""}, {"havas\n", ""}, {"\thavas", ""},
        {"o'txona", ""}, {"o'thona", ""}, {"ho'r", ""},
        {"\xd1\x85\xd0\xb0\xd0\xb2\xd0\xb0\xd1\x81", ""},   // Cyrillic
        {"hav\xc3\xa1s", ""}, {"\xff\xfe", ""}, {"havas\x80", ""},
        {"har (xar forsiy `eshak` degani)", ""}, {"ruh (rux(shaxmatda))", ""}, {"shox (shoh bu-hukmdor)", ""},
        {"So`rov topilmadi!", ""},
        {longText, ""}, {nulInside, ""}, {nulAfter, ""},
        {"hav", ""}, {"havass", ""}, {"hirsh", ""},
    });
    // clang-format on
}

// The scan itself, over a list of three rows in which two rows accept "xol".
TEST(LookUpWord, TheLastAcceptingRowGivesTheAnswer)
{
    constexpr std::string_view first[] = {"hol", "xol"};
    constexpr std::string_view second[] = {"oh", "ox"};
    constexpr std::string_view third[] = {"xol"};
    const WordListRow rows[] = {{first, "xol"}, {second, "oh"}, {third, "xol (the third row)"}};

    const std::vector<Case> cases = {
        {"xol", "xol (the third row)"}, // accepted by the first and the last row
        {"hol", "xol"},                 // later rows that do not accept leave the answer alone
        {"ox", "oh"},
        {"oh", "oh"},
        {"ha", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "query \"" << c.query << "\"");
        EXPECT_EQ(LookUpWord(c.query, rows), c.expected);
    }
    EXPECT_EQ(LookUpWord("xol", std::span<const WordListRow>()), "");
}

// The published figures of the list. A slip in the table that keeps to the
// list's rules (a letter changed, a row lost or written twice) shows here.
TEST(WordList, HasThePublishedCounts)
{
    std::map<std::size_t, std::size_t> rowsBySpellingCount;
    std::map<char, std::size_t> twoSpellingRowsByResultLetter;
    std::size_t spellings = 0;
    for (const WordListRow &row : WordList) {
        const auto accepted = row.AcceptedSpellings;
        ++rowsBySpellingCount[accepted.size()];
        spellings += accepted.size();
        if (accepted.size() == 2) {
            // The one place where the two spellings differ; a note row's result starts with its word.
            const auto decisive = std::ranges::mismatch(accepted[0], accepted[1]).in1 - accepted[0].begin();
            ++twoSpellingRowsByResultLetter[row.ResultText.at(static_cast<std::size_t>(decisive))];
        }
    }
    EXPECT_EQ(WordList.size(), 982U);
    EXPECT_EQ(rowsBySpellingCount, (std::map<std::size_t, std::size_t>{{1, 4}, {2, 956}, {4, 20}, {8, 2}}));
    EXPECT_EQ(twoSpellingRowsByResultLetter, (std::map<char, std::size_t>{{'h', 543}, {'x', 413}}));
    EXPECT_EQ(spellings, 2012U);
    ASSERT_FALSE(WordList.empty());
    EXPECT_EQ(WordList.front().ResultText, "duxovka");
    EXPECT_EQ(WordList.back().ResultText, "xo`r");
}

// FNV-1a over every row in list order: its spellings (sorted, as their order
// in the row does not matter) and its result. Pins the table letter for letter.
std::string fingerprint(std::span<const WordListRow> list)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](std::string_view text) {
        for (char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    };
    for (const WordListRow &row : list) {
        std::vector<std::string_view> spellings(row.AcceptedSpellings.begin(), row.AcceptedSpellings.end());
        std::ranges::sort(spellings);
        for (std::string_view spelling : spellings) {
            add(spelling);
            add(",");
        }
        add("=");
        add(row.ResultText);
        add("\n");
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST(WordList, IsThePublishedListLetterForLetter)
{
    EXPECT_EQ(fingerprint(WordList), "2d5a716b46dfe92a");
}

// Rows from every part of the list, written out from the published entries.
// Each case stands for a slip that keeps to the list's rules and so builds:
// a capital lost or moved to a letter of its own (the "h" of "sh"),
// H and X swapped, a backquote or hyphen lost, a row lost.
TEST(LookUpWord, AnswersRowsFromAcrossTheList)
{
    // clang-format off
    expectAnswers({
        // An "h" or "x" of its own beside the decisive letter.
        {"hushyor", "hushyor"}, {"xushyor", "hushyor"},
        {"shaxmat", "shaxmat"}, {"shahmat", "shaxmat"},
        {"mashhur", "mashhur"}, {"mashxur", "mashhur"},
        {"chehra", "chehra"}, {"chexra", "chehra"},
        {"xoch", "xoch"}, {"hoch", "xoch"},
        {"hech", "hech"}, {"xech", "hech"},
        {"xashak", "xashak"}, {"hashak", "xashak"},
        {"xushsurat", "xushsurat"}, {"hushsurat", "xushsurat"},
        {"xushchaqchaq", "xushchaqchaq"}, {"hushchaqchaq", "xushchaqchaq"},
        {"shohid", "shohid"}, {"shoxid", "shohid"},
        {"xushxulq", "xushxulq"}, {"xushhulq", "xushxulq"}, {"hushxulq", "xushxulq"}, {"hushhulq", "xushxulq"},
        // Four and eight spellings.
        {"xoxolamoq", "xoxolamoq"}, {"xoholamoq", "xoxolamoq"}, {"hoxolamoq", "xoxolamoq"}, {"hoholamoq", "xoxolamoq"},
        {"dodxoh", "dodxoh"}, {"dodxox", "dodxoh"}, {"dodhoh", "dodxoh"}, {"dodhox", "dodxoh"},
        {"hayhotday", "hayhotday"}, {"hayxotday", "hayhotday"}, {"xayhotday", "hayhotday"}, {"xayxotday", "hayhotday"},
        {"oh-voh", "oh-voh"}, {"ox-voh", "oh-voh"}, {"oh-vox", "oh-voh"}, {"ox-vox", "oh-voh"},
        {"xayrixohlik", "xayrixohlik"}, {"xayrixoxlik", "xayrixohlik"}, {"xayrihohlik", "xayrixohlik"},
        {"xayrihoxlik", "xayrixohlik"}, {"hayrixohlik", "xayrixohlik"}, {"hayrixoxlik", "xayrixohlik"},
        {"hayrihohlik", "xayrixohlik"}, {"hayrihoxlik", "xayrixohlik"},
        // Hyphens and backquotes.
        {"es-hush", "es-hush"}, {"es-xush", "es-hush"},
        {"kasb-hunar", "kasb-hunar"}, {"kasb-xunar", "kasb-hunar"},
        {"shod-xurram", "shod-xurram"}, {"shod-hurram", "shod-xurram"},
        {"pushti-panoh", "pushti-panoh"}, {"pushti-panox", "pushti-panoh"},
        {"xor-zorlik", "xor-zorlik"}, {"hor-zorlik", "xor-zorlik"},
        {"o`ho`", "o`ho`"}, {"o`xo`", "o`ho`"},
        {"bo`xcha", "bo`xcha"}, {"bo`hcha", "bo`xcha"},
        {"go`rso`xta", "go`rso`xta"}, {"go`rso`hta", "go`rso`xta"},
        {"xushfe`l", "xushfe`l"}, {"hushfe`l", "xushfe`l"},
        {"makkajo`xori", "makkajo`xori"}, {"makkajo`hori", "makkajo`xori"},
        // Words one letter apart, each answered by its own row.
        {"xola", "xola"}, {"hola", "xola"}, {"xoli", "xoli"}, {"holi", "xoli"},
        {"ho`l", "ho`l"}, {"xo`l", "ho`l"}, {"xor", "xor"}, {"hor", "xor"},
        {"halqa", "halqa"}, {"xalqa", "halqa"}, {"xalq", "xalq"}, {"halq", "xalq"},
        {"ham", "ham"}, {"xam", "ham"}, {"xom", "xom"}, {"hom", "xom"},
        {"hasrat", "hasrat"}, {"xasrat", "hasrat"}, {"xasrad", "xasrad"}, {"hasrad", "xasrad"},
        {"had", "had"}, {"xad", "had"}, {"his", "his"}, {"xis", "his"}, {"xas", "xas"}, {"has", "xas"},
        {"xil", "xil"}, {"hil", "xil"}, {"hid", "hid"}, {"xid", "hid"},
        // Three letters, the decisive one last.
        {"sex", "sex"}, {"seh", "sex"}, {"gah", "gah"}, {"gax", "gah"}, {"zax", "zax"}, {"zah", "zax"},
        {"yax", "yax"}, {"yah", "yax"}, {"mix", "mix"}, {"mih", "mix"},
        // Rows that stand out of alphabetical order.
        {"xumo", "xumo"}, {"humo", "xumo"},
        {"mehnatsevar", "mehnatsevar"}, {"mexnatsevar", "mehnatsevar"},
    });
    // clang-format on
}

// Near misses of listed words, which no row accepts. Each stands for a slip
// that would make a row accept it: a capital on a letter of its own, a lost
// backquote or hyphen, a word cut short or run on, a capital left unexpanded.
TEST(LookUpWord, RejectsNearMissesOfListedWords)
{
    // clang-format off
    expectAnswers({
        // The other letter where the word has a letter of its own.
        // (A capital after "c" does not build, so "ch" needs no case here.)
        {"husxyor", ""}, {"xusxyor", ""}, {"sxaxmat", ""}, {"masxhur", ""}, {"xasxak", ""},
        {"xusxsurat", ""}, {"sxohid", ""}, {"xusxxulq", ""}, {"husxhulq", ""},
        // A backquote or hyphen lost, moved or written as an apostrophe or blank.
        {"boxcha", ""}, {"bo'xcha", ""}, {"o`ho", ""}, {"oho`", ""}, {"go`rsoxta", ""}, {"xushfel", ""},
        {"xushfe'l", ""}, {"makkajoxori", ""}, {"eshush", ""}, {"es hush", ""}, {"ohvoh", ""},
        {"oh voh", ""}, {"kasbhunar", ""}, {"xilmaxil", ""}, {"xorzorlik", ""},
        // Cut short or run on.
        {"xayrixohli", ""}, {"xayrixohliklar", ""}, {"xoxola", ""}, {"dodxo", ""}, {"hayhotda", ""},
        {"xushxul", ""}, {"xushxulqi", ""}, {"mehnatseva", ""},
        // The list's own notation typed as it stands.
        {"XoXolamoq", ""}, {"dodXoH", ""}, {"oH-voH", ""}, {"Xo`r", ""},
        {"har*", ""}, {"Har*", ""}, {"ruH*", ""}, {"shoX*", ""}, {"XUSH", ""},
    });
    // clang-format on
}

} // namespace
