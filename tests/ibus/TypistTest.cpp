// The engine's word and undo logic without IBus: keys typed into a client
// that applies each reply as IBus clients do, in both of the engine's modes.
#include "TypedCharacters.h"
#include "IgnoredWords.h"
#include "Lexicon.h"
#include "Typist.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <tuple>
#include <vector>

namespace {

// The keys of a case, written as text: "\b" Backspace, "\n" Return, "\t"
// Tab, "\x01" Shift alone, "\x02" Escape, "\x03" before a character: that
// character with Ctrl held.
std::vector<Key> keysOf(std::string_view typed)
{
    std::vector<Key> keys;
    bool command = false;
    for (std::size_t at = 0; at < typed.size();) {
        const char c = typed[at];
        Key key;
        std::size_t length = 1;
        if (c == '\b') {
            key.kind = Key::Kind::Backspace;
        } else if (c == '\n' || c == '\t') {
            key.kind = Key::Kind::LineEnd;
            key.text = std::string(1, c);
        } else if (c == '\x01') {
            key.kind = Key::Kind::Modifier;
        } else if (c == '\x02') {
            key.kind = Key::Kind::Other;
        } else if (c == '\x03') {
            command = true;
            ++at;
            continue;
        } else {
            while (at + length < typed.size() && (static_cast<unsigned char>(typed[at + length]) & 0xC0) == 0x80)
                ++length;
            key.kind = Key::Kind::Character;
            key.text = std::string(typed.substr(at, length));
        }
        key.command = std::exchange(command, false);
        keys.push_back(key);
        at += length;
    }
    return keys;
}

// A text field that applies replies in their order, and acts on a key
// itself as a field does: a character is typed, Backspace removes one,
// Return and Tab are written out. Writer's kind tells its text without the
// blanks that end it and erases counting from there.
class Client {
public:
    enum class Tells { All, WithoutEndingBlanks, OneKeyLate };

    explicit Client(std::string text = {}, Tells tells = Tells::All)
        : m_text(std::move(text))
        , m_tells(tells)
    {}

    void apply(const Key &key, const Reply &reply)
    {
        m_late = m_text;
        std::string told(m_tells == Tells::OneKeyLate ? m_text : beforeCursor());
        const std::string after = m_text.substr(told.size());
        for (std::size_t i = 0; i < reply.erase && !told.empty(); ++i)
            told.resize(told.size() - LastCharacterLength(told));
        m_text = told + after + reply.commit;
        if (!reply.consumed || reply.forward)
            act(key);
        m_preedit = reply.preedit;
    }

    std::string_view beforeCursor() const
    {
        if (m_tells == Tells::OneKeyLate)
            return m_late;
        std::string_view text = m_text;
        while (m_tells == Tells::WithoutEndingBlanks && text.ends_with(' '))
            text.remove_suffix(1);
        return text;
    }

    std::string shown() const { return m_text + m_preedit; }

private:
    void act(const Key &key)
    {
        if (key.command)
            return;
        if (key.kind == Key::Kind::Character || key.kind == Key::Kind::LineEnd)
            m_text += key.text;
        else if (key.kind == Key::Kind::Backspace)
            eraseOne();
    }
    void eraseOne()
    {
        if (!m_text.empty())
            m_text.resize(m_text.size() - LastCharacterLength(m_text));
    }

    std::string m_text;
    std::string m_preedit;
    Tells m_tells;
    std::string m_late; // the text before the last key
};

// Types `typed` into `client`; the client tells the engine about the text
// before its cursor only in the surrounding mode.
void type(Typist &typist, Client &client, std::string_view typed)
{
    for (const Key &key : keysOf(typed)) {
        std::optional<std::string_view> before;
        if (typist.mode() == Typist::Mode::Surrounding)
            before = client.beforeCursor();
        client.apply(key, typist.press(key, before));
    }
}

struct TypingCase {
    const char *name;
    std::string typed;
    std::string shown;
};

void PrintTo(const TypingCase &c, std::ostream *os)
{
    *os << c.name;
}

const TypingCase TypingCases[] = {
    {"wrongWord", "hato ", "xato "},
    {"severalWordsAndPunctuation", "Hato, xavas va hayr. ", "Xato, havas va xayr. "},
    {"capitals", "XAVAS xAvAs ", "HAVAS hAvAs "},
    {"ending", "xavaslarimiz ", "havaslarimiz "},
    {"apostropheSigns", "oʻthonaga Oʻxoʻ o'thona ", "oʻtxonaga Oʻhoʻ o'txona "},
    {"compound", "hilma-xillar ", "xilma-xillar "},
    {"quoted", "'hato' ", "'xato' "},
    {"wordInBrackets", "(hato) [Xavas]", "(xato) [Havas]"},
    {"digitsJoinTheWord", "hato9 2hato ", "hato9 2hato "},
    {"handleStays", "@hato @xavas, ", "@hato @xavas, "},
    {"hostNameStays", "a.hato, hato ", "a.hato, xato "},
    {"tokenAfterAnUndo", "(hato \b) hato. ", "(hato ) xato. "},
    {"rightWordsStay", "xato havas ", "xato havas "},
    {"wordsOfTheirOwnAndNotesStay", "hol har xar ", "hol har xar "},
    {"foreignLetterStays", "hatö ", "hatö "},
    {"unfinishedWordStays", "hato", "hato"},
    {"returnEnds", "hato\nxavas\t", "xato\nhavas\t"},
    {"backspaceInsideAWord", "hatx\bo ", "xato "},
    {"backspaceRemovesAWholeSign", "oʻ\b\bhato ", "xato "},
    {"backspaceUndoesACorrection", "hato \b", "hato "},
    {"undoneWordIsNotCorrectedAgain", "hato \b\b ", "hato "},
    {"undoneWordThenNextWord", "hato \bxavas ", "hato havas "},
    {"backspaceAfterAnUndoneEnd", "hato \b\b\b", "hat"},
    {"backspaceLaterDoesNotUndo", "hato x\b\b", "xato"},
    {"backspaceAfterARightWord", "xato \b", "xato"},
    {"backspaceAfterAnUncorrectedEnd", "hato xavas, va \b", "xato havas, va"},
    {"noUndoAfterReturn", "hato\n\b", "xato"},
    {"shiftDoesNotFlush", "hato\x01!", "xato!"},
    {"shiftInsideAWord", "\x01hato ", "xato "},
    {"ctrlLeavesTheWord", "hato\x03v ", "hato "},
    {"ctrlInsideAWord", "ha\x03vto ", "hato "},
    {"otherKeyLeavesTheWord", "hato\x02 ", "hato "},
};

class Typing : public testing::TestWithParam<std::tuple<Typist::Mode, TypingCase>> {};

TEST_P(Typing, ClientHoldsTheCorrectedText)
{
    const auto &[mode, c] = GetParam();
    Typist typist;
    typist.setMode(mode);
    Client client;
    type(typist, client, c.typed);
    EXPECT_EQ(client.shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Typing,
    testing::Combine(testing::Values(Typist::Mode::Surrounding, Typist::Mode::Preedit), testing::ValuesIn(TypingCases)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == Typist::Mode::Surrounding ? "surrounding_" : "preedit_")
               + std::get<1>(info.param).name;
    });

// Over XIM a commit overtakes keys forwarded before it: with the preedit the
// engine never erases the client's text, which takes forwarded BackSpaces.
TEST(Typing, PreeditModeNeverErases)
{
    for (const TypingCase &c : TypingCases) {
        Typist typist;
        for (const Key &key : keysOf(c.typed))
            EXPECT_EQ(typist.press(key).erase, 0u) << c.name;
    }
}

// A run of letters longer than any word is no word to correct, and the
// client never gets it as one commit or one preedit (xterm garbles one XIM
// commit of 500 bytes).
TEST(Typing, RunLongerThanAnyWordArrivesAsTyped)
{
    for (auto mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        for (std::size_t length : {499u, 500u, 5000u}) {
            std::string run;
            while (run.size() < length)
                run += "hato";
            run.resize(length);
            Typist typist;
            typist.setMode(mode);
            Client client;
            std::size_t longest = 0;
            for (const Key &key : keysOf(run + " hato ")) {
                const Reply reply = typist.press(key);
                longest = std::max({longest, CharacterCount(reply.commit), CharacterCount(reply.preedit)});
                client.apply(key, reply);
            }
            EXPECT_EQ(client.shown(), run + " xato ") << length;
            EXPECT_LE(longest, 100u) << length;
        }
    }
}

struct ClientTextCase {
    const char *name;
    Typist::Mode mode;
    std::string before; // the client's text before the engine saw a key
    std::string typed;
    std::string shown;
};

void PrintTo(const ClientTextCase &c, std::ostream *os)
{
    *os << c.name;
}

const ClientTextCase ClientTextCases[] = {
    {"wordGoesOnFromTheClientsText", Typist::Mode::Surrounding, "ab", "hato ", "abhato "},
    {"wordAfterTheClientsBlank", Typist::Mode::Surrounding, "ab ", "hato ", "ab xato "},
    {"wordAfterFocusInPreedit", Typist::Mode::Preedit, "ab ", "hato ", "ab xato "},
    {"backspaceIntoTheClientsText", Typist::Mode::Surrounding, "ab ", "\bhato ", "abhato "},
    {"backspaceIntoUnseenTextInPreedit", Typist::Mode::Preedit, "ab ", "\bhato ", "abhato "},
};

class ClientText : public testing::TestWithParam<ClientTextCase> {};

TEST_P(ClientText, WordIsCorrectedOnlyWhereItStarts)
{
    const ClientTextCase &c = GetParam();
    Typist typist;
    typist.setMode(c.mode);
    Client client(c.before);
    type(typist, client, c.typed);
    EXPECT_EQ(client.shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientText, testing::ValuesIn(ClientTextCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Typing, StaleTextBeforeTheCursorChangesNothing)
{
    // After an end the engine saw, whether a word goes on is not asked.
    Typist typist;
    typist.setMode(Typist::Mode::Surrounding);
    Client client;
    for (const Key &key : keysOf("ab hato "))
        client.apply(key, typist.press(key, "abhato"));
    EXPECT_EQ(client.shown(), "ab xato ");
}

// Writer tells its text without the blanks that end a paragraph and erases
// counting from there: an erase after a blank would land a character early.
// Where the client does not hold what an edit would remove, the key goes to
// the client, which removes what the writer sees.
const ClientTextCase TellsWithoutEndingBlanksCases[] = {
    {"backspaceAfterARightWord", Typist::Mode::Surrounding, "", "bir havas \bi ", "bir havasi "},
    {"backspaceAfterACorrectionRemovesTheBlank", Typist::Mode::Surrounding, "", "hato \bva ", "xatova "},
    {"backspaceAfterACorrectionAlone", Typist::Mode::Surrounding, "", "bir hato \b", "bir xato"},
    {"backspaceAfterAComma", Typist::Mode::Surrounding, "", "bir havas, \b\bi ", "bir havasi "},
    {"backspaceInsideAWord", Typist::Mode::Surrounding, "", "hatx\bo ", "xato "},
    {"wordAfterABlank", Typist::Mode::Surrounding, "", "bir hato ", "bir xato "},
};

class TellsWithoutEndingBlanks : public testing::TestWithParam<ClientTextCase> {};

TEST_P(TellsWithoutEndingBlanks, NothingTypedIsDamaged)
{
    const ClientTextCase &c = GetParam();
    Typist typist;
    typist.setMode(c.mode);
    Client client(c.before, Client::Tells::WithoutEndingBlanks);
    type(typist, client, c.typed);
    EXPECT_EQ(client.shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TellsWithoutEndingBlanks, testing::ValuesIn(TellsWithoutEndingBlanksCases),
    [](const auto &info) { return std::string(info.param.name); });

// GTK 3 under load may tell its text a key late: the engine's own letters
// are still on their way, and the word is corrected all the same.
TEST(Typing, TextToldAKeyLateStillCorrects)
{
    Typist typist;
    typist.setMode(Typist::Mode::Surrounding);
    Client client({}, Client::Tells::OneKeyLate);
    type(typist, client, "bir hato, xavas ");
    EXPECT_EQ(client.shown(), "bir xato, havas ");
}

TEST(Typing, ResetForgetsTheWord)
{
    Typist typist;
    typist.setMode(Typist::Mode::Surrounding);
    Client client;
    type(typist, client, "ha");
    typist.reset();
    type(typist, client, "to ");
    EXPECT_EQ(client.shown(), "hato ");
}

// "xar" is set right by the word after it, as the check reads the two,
// where the engine may erase what it committed.
TEST(Typing, XarBeforeAWordThatOnlyHarQualifies)
{
    for (const Typist::Mode mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        Typist typist;
        typist.setMode(mode);
        Client client;
        type(typist, client, "xar kuni keldi. Xar bir odam, xar yuradi, a.xar kuni xar xar xil xar\bx xar ");
        EXPECT_EQ(client.shown(), "har kuni keldi. Har bir odam, xar yuradi, a.xar kuni xar har xil xax xar ")
            << (mode == Typist::Mode::Preedit);
    }
}

// A word ended by a sign that may join it to a link is judged with its
// whole run, as the check reads it, once the run ends.
TEST(Typing, AWordBeforeALinksSignWaitsForItsRun)
{
    for (const Typist::Mode mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        Typist typist;
        typist.setMode(mode);
        Client client;
        type(typist, client, "xamma@maxalla.uz hato. xavas/hato\n");
        EXPECT_EQ(client.shown(), "xamma@maxalla.uz xato. havas/xato\n") << (mode == Typist::Mode::Preedit);
    }
}

TEST(Typing, IgnoredWordStays)
{
    // As every tool compares them: in the list's letters, any case.
    IgnoredWords ignored;
    ignored.insert("hato");
    Typist typist(&ignored);
    Client client;
    type(typist, client, "Hato hato habar ");
    EXPECT_EQ(client.shown(), "Hato hato xabar ");
}

// A word beyond the list's rows, set right from the lexicon, in both modes;
// a name of the lexicon stays though it looks like a row's stem ("xon").
TEST(Typing, LexiconAfterTheRows)
{
    std::string problem;
    const std::optional<Lexicon> lexicon = Lexicon::Parse("# lumvarda-lexicon 1\n=honda\n+ruxsat\n", problem);
    ASSERT_TRUE(lexicon) << problem;
    for (auto mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        Typist typist(nullptr, &*lexicon);
        typist.setMode(mode);
        Client client;
        type(typist, client, "Ruhsatlar hato Honda ");
        EXPECT_EQ(client.shown(), "Ruxsatlar xato Honda ");
    }
}

TEST(Typing, NothingInAPrivateField)
{
    Typist typist;
    typist.setPrivate(true);
    for (const Key &key : keysOf("hato \b\n"))
        EXPECT_FALSE(typist.press(key).consumed);
    typist.setPrivate(false);
    Client client;
    type(typist, client, "hato ");
    EXPECT_EQ(client.shown(), "xato ");
}

TEST(Typing, ModifierAloneGoesToTheClient)
{
    for (auto mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        Typist typist;
        typist.setMode(mode);
        typist.press(keysOf("h")[0]);
        EXPECT_FALSE(typist.press(keysOf("\x01")[0]).consumed);
    }
}

// The word must reach the client before the key that ended it: with the
// preedit the key is forwarded after the commit, never returned, which
// XIM would deliver first.
TEST(Typing, LineEndGoesOnAfterTheWord)
{
    for (auto mode : {Typist::Mode::Surrounding, Typist::Mode::Preedit}) {
        Typist typist;
        typist.setMode(mode);
        for (const Key &key : keysOf("hato"))
            typist.press(key);
        const Reply reply = typist.press(keysOf("\n")[0]);
        const bool surrounding = mode == Typist::Mode::Surrounding;
        EXPECT_EQ(reply.consumed, !surrounding);
        EXPECT_EQ(reply.forward, !surrounding);
        EXPECT_EQ(reply.commit, "xato");
        EXPECT_EQ(reply.erase, surrounding ? 4u : 0u);
    }
}

} // namespace
