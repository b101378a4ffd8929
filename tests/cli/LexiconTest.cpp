// lumvarda-lookup with the lexicon that the build made beside it, and
// without one: the words the lexicon is for, and what --version says.
#include "RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string Program = LUMVARDA_LOOKUP_EXECUTABLE;

// The program copied into a folder of its own, with `lexicon` as its
// lexicon (none when empty).
class ProgramElsewhere {
public:
    explicit ProgramElsewhere(const std::string &lexicon)
    {
        char folder[] = "/tmp/lexicon-command-XXXXXX";
        m_root = ::mkdtemp(folder);
        fs::create_directories(m_root / "bin");
        fs::copy_file(Program, m_root / "bin/lumvarda-lookup");
        if (!lexicon.empty()) {
            fs::create_directories(m_root / "share/lumvarda");
            std::ofstream(m_root / "share/lumvarda/lexicon") << lexicon;
        }
    }
    ~ProgramElsewhere() { fs::remove_all(m_root); }

    std::string program() const { return m_root / "bin/lumvarda-lookup"; }
    std::string lexicon() const { return m_root / "share/lumvarda/lexicon"; }

private:
    fs::path m_root;
};

#ifdef LUMVARDA_LEXICON_MADE
// The errors that writers make in words beyond the list's rows, corrected;
// right words and names that look like the rows' stems with endings, or that
// the sources spell either way, left alone.
TEST(LexiconCommand, CorrectsWordsBeyondTheRows)
{
    const ProgramRun run = RunProgram(Program, {"--check"},
                                      "ruhsat Roʻyhatdan Sarlavxa Gulbaxor Ihtiyorov behabar dorihona\n"
                                      "Xurshida Burhon holicha xaki hil Honda Zahira\n");
    EXPECT_EQ(run.out, "-:1:1: ruhsat ==> ruxsat\n"
                       "-:1:8: Roʻyhatdan ==> Roʻyxatdan\n"
                       "-:1:19: Sarlavxa ==> Sarlavha\n"
                       "-:1:28: Gulbaxor ==> Gulbahor\n"
                       "-:1:37: Ihtiyorov ==> Ixtiyorov\n"
                       "-:1:47: behabar ==> bexabar\n"
                       "-:1:55: dorihona ==> dorixona\n"
                       "-:2:40: Zahira ==> Zaxira\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
}

TEST(LexiconCommand, FixesWordsBeyondTheRows)
{
    const ProgramRun run = RunProgram(Program, {"--check", "--fix"}, "Ruhsatnomalarimizdan va Sarlavxa, Honda.\n");
    EXPECT_EQ(run.out, "Ruxsatnomalarimizdan va Sarlavha, Honda.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(LexiconCommand, VersionNamesTheLexicon)
{
    const ProgramRun run = RunProgram(Program, {"--version"});
    const std::string lexicon = (fs::path(Program).parent_path().parent_path() / "share/lumvarda/lexicon").string();
    EXPECT_TRUE(run.out.starts_with("lumvarda-lookup " LUMVARDA_VERSION "\nlexicon: " + lexicon + " (")) << run.out;
    EXPECT_TRUE(run.out.ends_with(" words)\n")) << run.out;
    EXPECT_EQ(run.status, 0);
}
#endif

TEST(LexiconCommand, AnswersFromTheRowsAloneWithoutOne)
{
    const ProgramElsewhere elsewhere("");
    EXPECT_EQ(RunProgram(elsewhere.program(), {"--version"}).out,
              "lumvarda-lookup " LUMVARDA_VERSION "\nlexicon: none, the list's rows alone (" + elsewhere.lexicon()
                  + " is not installed)\n");
    const ProgramRun run = RunProgram(elsewhere.program(), {"--check"}, "ruhsat xavas\n");
    EXPECT_EQ(run.out, "-:1:8: xavas ==> havas\n");
    EXPECT_EQ(run.err, "");
}

// A lexicon that does not read is not used, in part or at all; the rows
// answer, and the user is told why.
TEST(LexiconCommand, SaysWhyAMalformedOneIsNotUsed)
{
    const ProgramElsewhere elsewhere("# lumvarda-lexicon 1\n+ruxsat\n+Sarlavha\n");
    const std::string why = elsewhere.lexicon() + ": line 3: a spelling holds other than the list's letters";
    const ProgramRun version = RunProgram(elsewhere.program(), {"--version"});
    EXPECT_NE(version.out.find("lexicon: none, the list's rows alone (" + why), std::string::npos) << version.out;
    const ProgramRun run = RunProgram(elsewhere.program(), {"--check"}, "ruhsat xavas\n");
    EXPECT_EQ(run.out, "-:1:8: xavas ==> havas\n");
    EXPECT_NE(run.err.find("lumvarda-lookup: " + why), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 1);
}

} // namespace
