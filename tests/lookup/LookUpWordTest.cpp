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

using namespace std::string_view_literals;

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
}

TEST(LookUpWord, AnswersTheRowsThatAreEasyToConfuse)
{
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
}

TEST(LookUpWord, AcceptsTheSingleSpellingRowsOnlyAsWritten)
{
    expectAnswers({
        {"berahm", "berahm"}, {"beraxm", ""},
        {"daraxt", "daraxt"}, {"darahx", ""}, {"daraht", ""},
        {"mohiyat", "mohiyat"}, {"moxiyat", ""},
        {"tahsin", "tahsin"}, {"taxsin", ""},
    });
}

TEST(LookUpWord, RejectsWhatNoRowHolds)
{
    const std::string longText(100000, 'h');
    const std::string nulInside("hav\0as", 6);
    const std::string nulAfter("havas\0", 6);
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

// The whole list against a model built from its own rows: every spelling
// answers with its row, and every near miss of a spelling answers with what
// the model holds for it, which is nothing unless another row lists it.
class WholeList : public testing::Test {
protected:
    static std::map<std::string, std::string, std::less<>> model()
    {
        std::map<std::string, std::string, std::less<>> answers;
        for (const WordListRow &row : WordList) {
            for (std::string_view spelling : row.AcceptedSpellings)
                answers[std::string(spelling)] = std::string(row.ResultText);
        }
        return answers;
    }

    static std::vector<std::string> nearMisses(std::string_view spelling)
    {
        std::vector<std::string> misses;
        for (std::size_t i = 0; i < spelling.size(); ++i) {
            std::string text(spelling);
            if (text[i] == 'h' || text[i] == 'x') {
                text[i] = text[i] == 'h' ? 'x' : 'h';
                misses.push_back(text);
                text[i] = spelling[i];
            }
            if (text[i] >= 'a' && text[i] <= 'z') {
                text[i] = static_cast<char>(text[i] - 'a' + 'A');
                misses.push_back(text);
                text[i] = spelling[i];
            }
            if (text[i] == '`') {
                text[i] = '\'';
                misses.push_back(text);
            }
            misses.push_back(std::string(spelling).erase(i, 1));
        }
        for (std::string_view extra : {" "sv, "`"sv, "-"sv, "a"sv}) {
            misses.push_back(std::string(spelling) + std::string(extra));
            misses.push_back(std::string(extra) + std::string(spelling));
        }
        return misses;
    }
};

TEST_F(WholeList, EverySpellingYieldsItsRowsResult)
{
    std::size_t spellings = 0;
    for (const WordListRow &row : WordList) {
        for (std::string_view spelling : row.AcceptedSpellings) {
            ++spellings;
            EXPECT_EQ(LookUpWord(spelling), row.ResultText) << "spelling \"" << spelling << "\"";
        }
    }
    EXPECT_EQ(spellings, 2012U);
    EXPECT_EQ(model().size(), 2012U);
}

TEST_F(WholeList, NothingElseIsAccepted)
{
    const auto answers = model();
    std::size_t checked = 0;
    for (const auto &[spelling, result] : answers) {
        for (const std::string &miss : nearMisses(spelling)) {
            const auto known = answers.find(miss);
            const std::string_view expected = known == answers.end() ? std::string_view() : known->second;
            ++checked;
            ASSERT_EQ(LookUpWord(miss), expected) << "near miss \"" << miss << "\" of \"" << spelling << "\"";
        }
    }
    EXPECT_GT(checked, 30000U);
}

TEST_F(WholeList, EachResultTextAnswersOnlyAsItsOwnSpelling)
{
    for (const WordListRow &row : WordList) {
        const bool noteRow = row.ResultText.find(' ') != std::string_view::npos;
        EXPECT_EQ(LookUpWord(row.ResultText), noteRow ? std::string_view() : row.ResultText)
            << "result text \"" << row.ResultText << "\"";
    }
}

} // namespace
