// The server with a lexicon: its findings told apart from the rows' by the
// diagnostic's code, and fixed as theirs are.
#include "Lexicon.h"
#include "TestClient.h"

namespace {

TEST(LexiconDiagnostics, ToldApartByTheirCodeAndFixedAlike)
{
    std::string problem;
    const std::optional<Lexicon> lexicon = Lexicon::Parse("# lumvarda-lexicon 1\n+ruxsat\n", problem);
    ASSERT_TRUE(lexicon) << problem;
    Client client({}, false, true, &*lexicon);
    client.open("ruhsat xavas\n");
    const json diagnostics = client.diagnostics();
    ASSERT_EQ(diagnostics.size(), 2U) << diagnostics.dump();
    EXPECT_EQ(diagnostics[0]["message"], "ruhsat ==> ruxsat");
    EXPECT_EQ(diagnostics[0]["code"], "x-h-lexicon");
    EXPECT_EQ(diagnostics[1]["message"], "xavas ==> havas");
    EXPECT_EQ(diagnostics[1]["code"], "x-h");
    // Named in a request over the whole line, it narrows the fixes to its own.
    const json actions = client.request("textDocument/codeAction",
                                        {{"textDocument", {{"uri", Uri}}},
                                         {"range", range(0, 0, 0, 12)},
                                         {"context", {{"diagnostics", json::array({diagnostics[0]})}}}})["result"];
    std::vector<std::string> fixes;
    for (const json &action : actions) {
        if (action.value("kind", "") == "quickfix")
            fixes.push_back(action["edit"]["changes"][Uri][0]["newText"]);
    }
    EXPECT_EQ(fixes, std::vector<std::string>{"ruxsat"}) << actions.dump();
}

} // namespace
