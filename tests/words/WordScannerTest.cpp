// The word scanner: where words start and end, across pieces.
#include "PieceReader.h"
#include "WordScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ScanCase {
    const char *name;
    std::vector<std::string> pieces; // those but the last that end in no line end, inside a line
    // Each word as LINE:COLUMN@OFFSET, then "L" when listable, "C" when cut,
    // "I" when it holds bytes that are not UTF-8, "B" when broken at a line's
    // end, then the word in brackets.
    std::string words;
};

void PrintTo(const ScanCase &c, std::ostream *os)
{
    *os << c.name;
}

std::string scan(const std::vector<std::string> &pieces)
{
    std::vector<std::string> texts = pieces;
    WordScanner scanner;
    std::string words;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // As the piece reader marks them: a cut inside a line or a rule.
        scanner.setPiece(texts[i], i + 1 < texts.size() && (!texts[i].ends_with('\n') || NeedsTheNextLine(texts[i])));
        while (const auto word = scanner.next()) {
            words += std::to_string(word->line) + ":" + std::to_string(word->column) + "@"
                     + std::to_string(word->offset) + (word->listable ? "L" : "") + (word->cut ? "C" : "")
                     + (word->invalid ? "I" : "") + (word->broken ? "B" : "") + "[" + std::string(word->text.data(), word->text.size()) + "] ";
        }
    }
    return words;
}

class Scanner : public testing::TestWithParam<ScanCase> {};

TEST_P(Scanner, FindsEachWordWithItsPlace)
{
    EXPECT_EQ(scan(GetParam().pieces), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Scanner,
    testing::Values(
        ScanCase{"wordsAndLines", {"Salom, dunyo!\r\nxat\n\nyoz"},
                 "1:1@0L[Salom] 1:8@7L[dunyo] 2:1@15L[xat] 4:1@20L[yoz] "},
        ScanCase{"signsBetweenLetters", {"o\u02BBzbek bo'z-xavas -xavas- 'hato'"},
                 "1:1@0L[o\u02BBzbek] 1:8@8L[bo'z-xavas] 1:20@20L[xavas] 1:28@28L[hato'] "},
        ScanCase{"finalApostropheAfterOAndG", {"O\u02BBxo\u02BB! tog\u2018 xat'"},
                 "1:1@0L[O\u02BBxo\u02BB] 1:8@9L[tog\u2018] 1:13@16L[xat] "},
        ScanCase{"everyApostropheSign", {"o'q o`q o\u2018q o\u2019q o\u02BBq o\u02BCq"},
                 "1:1@0L[o'q] 1:5@4L[o`q] 1:9@8L[o\u2018q] 1:13@14L[o\u2019q] 1:17@20L[o\u02BBq] "
                 "1:21@25L[o\u02BCq] "},
        ScanCase{"foreignLettersAndMarksJoinAWord", {"caf\u00E9xavas xa\u00ADvas x\u0430vas ok"},
                 "1:1@0[caf\u00E9xavas] 1:11@11[xa\u00ADvas] 1:18@19[x\u0430vas] 1:24@26L[ok] "},
        ScanCase{"invalidBytesJoinAWord", {"\xffxavas xavas"}, "1:1@0I[\xffxavas] 1:8@7L[xavas] "},
        ScanCase{"byteOrderMarkAtTheTextsStart", {"\uFEFFxavas \uFEFFxavas"},
                 "1:1@3L[xavas] 1:7@9[\uFEFFxavas] "},
        ScanCase{"byteOrderMarkAfterACut", {"\uFEFF", "\uFEFFxavas"}, "1:1@3[\uFEFFxavas] "},
        ScanCase{"cutInsideAWord", {"xavas sa", "lom xat\n"}, "1:1@0L[xavas] 1:7@6LC[sa] 1:9@8LC[lom] 1:13@12L[xat] "},
        ScanCase{"cutAfterAnApostrophe", {"xavas sa'", "xavas xat\n"},
                 "1:1@0L[xavas] 1:7@6LC[sa] 1:10@9LC[xavas] 1:16@15L[xat] "},
        ScanCase{"cutBeforeAnApostrophe", {"xavas sa", "'xavas xat\n"},
                 "1:1@0L[xavas] 1:7@6LC[sa] 1:10@9LC[xavas] 1:16@15L[xat] "},
        ScanCase{"cutAtASpace", {"xavas ", "xat\n"}, "1:1@0L[xavas] 1:7@6L[xat] "},
        ScanCase{"hyphenAtALineEndJoins", {"Bu ja-\nhon, ja-\r\n  hon xilma-\nxil"},
                 "1:1@0L[Bu] 1:4@3LB[ja-\nhon] 2:6@12LB[ja-\r\n  hon] 3:7@23LB[xilma-\nxil] "},
        ScanCase{"hyphenBeforeNoWordJoinsNothing", {"ja-\n\nhon ja -\nhon ja-\n-hon"},
                 "1:1@0L[ja] 3:1@5L[hon] 3:5@9L[ja] 4:1@14L[hon] 4:5@18L[ja] 5:2@23L[hon] "},
        ScanCase{"hyphenAtAPiecesEnd", {"xavas ja-\n", "  hon xat\n"},
                 "1:1@0L[xavas] 1:7@6LC[ja] 2:3@12LC[hon] 2:7@16L[xat] "},
        ScanCase{"cutInsideABreak", {"xavas ja-\r", "\n  hon xat\n"},
                 "1:1@0L[xavas] 1:7@6LC[ja] 2:3@13LC[hon] 2:7@17L[xat] "},
        ScanCase{"lineEndEndsACut", {"xavas\nsa", "\nlom\n"}, "1:1@0L[xavas] 2:1@6LC[sa] 3:1@9L[lom] "},
        ScanCase{"cutInsideARunBetweenBlanks", {"yoz /home/xa", "vo/xat ok\n"},
                 "1:1@0L[yoz] 1:6@5LC[home] 1:11@10LC[xa] 1:13@12LC[vo] 1:16@15LC[xat] 1:20@19L[ok] "},
        ScanCase{"cutBeforeASign", {"o'", "@honaga ok\n"}, "1:1@0LC[o'] 1:4@3LC[honaga] 1:11@10L[ok] "}),
    [](const testing::TestParamInfo<ScanCase> &info) { return info.param.name; });

// Where a reader must not end a piece: after a line whose last word the next
// line completes or qualifies.
TEST(NeedsTheNextLine, AfterAHyphenJoinedToAWordOrAfterXar)
{
    const std::pair<const char *, bool> texts[] = {
        {"Bu ja-\n", true}, {"Bu ja-\r\n", true}, {"o\u02BBz-\n", true}, {"ja -\n", false}, {"ja-\n\n", false},
        {"ja\n", false},    {"ja-", false},         {"-\n", false},          {"", false},       {"Bu xar\n", true},
        {"XAR \n\n", true}, {"xarbir\n", false},   {"Bu xar", false}};
    for (const auto &[text, needs] : texts)
        EXPECT_EQ(NeedsTheNextLine(std::span<const char>(text, std::char_traits<char>::length(text))), needs)
            << text;
}

// Where a reader cuts: at the last line end that no rule looks across; a
// full buffer without one inside a line, after a blank where there is one,
// so that no link or path is cut.
TEST(NextPiece, EndsWhereNoRuleLooksAcross)
{
    struct Case {
        const char *text;
        bool full;
        std::size_t size;
        bool insideALine;
    };
    const Case cases[] = {
        {"xavas\nhato\nxa", false, 11, false}, {"xavas ja-\nhon\nxa", false, 14, false},
        {"xavas ja-\nhon", false, 0, false},    {"bu xar\nkuni", false, 0, false},
        {"a\nbu xar\n", false, 2, false},       {"xavas https://xavo.uz/xa", true, 6, true},
        {"yoz\t/home/xavo", true, 4, true},      {"/home/xavo/xa", true, 11, true},
        {"xavas", true, 4, true},                {"ja-\nxar\n", true, 7, true},
        {"ha-\r", true, 3, true}};
    for (const Case &c : cases) {
        const PieceCut cut = NextPiece(std::span<const char>(c.text, std::char_traits<char>::length(c.text)), c.full, false);
        EXPECT_EQ(cut.size, c.size) << c.text;
        if (cut.size > 0) {
            EXPECT_EQ(cut.insideALine, c.insideALine) << c.text;
        }
    }
}

} // namespace
