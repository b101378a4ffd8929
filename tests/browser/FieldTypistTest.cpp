// The browser's adapter of the Typist: keys typed into a simulated field,
// each edit checked against what the field then holds, and the page's own
// changes behind the typist's back.
#include "FieldTypist.h"

#include "IgnoredWords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A field as a page keeps it, typed into as the content script does.
class Field {
public:
    explicit Field(const IgnoredWords *ignored = nullptr)
        : m_typist(ignored)
    {}

    // Returns the edit that the key asked for.
    std::optional<FieldEdit> press(Key::Kind kind, const std::string &text = {})
    {
        Key key;
        key.kind = kind;
        key.text = text;
        const FieldReply reply = m_typist.press(key, m_text);
        if (reply.edit) {
            const std::size_t from = byteAt(reply.edit->start);
            m_text.replace(from, byteAt(reply.edit->end) - from, reply.edit->text);
        }
        if (!reply.dropKey) {
            if (kind == Key::Kind::Backspace && !m_text.empty())
                m_text.pop_back(); // ASCII alone in these tests
            else
                m_text += kind == Key::Kind::LineEnd ? "\n" : text;
        }
        return reply.edit;
    }

    void type(const std::string &text)
    {
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length = 1;
            while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
                ++length;
            if (text[at] == '\b')
                press(Key::Kind::Backspace);
            else
                press(Key::Kind::Character, text.substr(at, length));
            at += length;
        }
    }

    std::string m_text;

private:
    std::size_t byteAt(std::size_t units) const
    {
        std::size_t at = 0;
        for (; units > 0 && at < m_text.size(); --units) {
            const auto lead = static_cast<unsigned char>(m_text[at]);
            const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (length == 4)
                --units; // a pair of UTF-16 units
            at += length;
        }
        return at;
    }

    FieldTypist m_typist;
};

} // namespace

TEST(FieldTypist, TypedTextEndsAsTheTypistSetsIt)
{
    struct Row {
        const char *typed;
        const char *field;
    };
    const Row rows[] = {
        {"Xavaslarimiz ", "Havaslarimiz "},
        {"xozir xamma xavas. ", "hozir hamma havas. "},
        {"oʻthona, ", "oʻtxona, "},
        {"😀 xavas 😀 xozir ", "😀 havas 😀 hozir "}, // UTF-16 positions past a pair
        {"xavas \b", "xavas "},                         // taken back: the blank stays
        {"xavas \b\b ", "xavas "},                      // and not set right again there
        {"xavas a\b\b", "havas"},                       // later, Backspace is only Backspace
        {"@xavas ", "@xavas "},
    };
    for (const Row &row : rows) {
        Field field;
        field.type(row.typed);
        EXPECT_EQ(field.m_text, row.field) << row.typed;
    }
}

TEST(FieldTypist, EnterSetsTheWordRightAndLeavesNothingToTakeBack)
{
    Field field;
    field.type("xavas");
    const std::optional<FieldEdit> edit = field.press(Key::Kind::LineEnd);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->start, 0u);
    EXPECT_EQ(edit->end, 5u);
    EXPECT_EQ(field.m_text, "havas\n");
    EXPECT_FALSE(field.press(Key::Kind::Backspace));
}

TEST(FieldTypist, IgnoredWordsStay)
{
    IgnoredWords ignored;
    ignored.insert("xavas");
    Field field(&ignored);
    field.type("Xavas xozir ");
    EXPECT_EQ(field.m_text, "Xavas hozir ");
}

// The page changed the text while the typist followed its keys: an edit
// by what the typist believes would change the page's own text.
TEST(FieldTypist, TextChangedBehindTheTypistIsLeftAlone)
{
    Field field;
    field.type("xavas");
    field.m_text = "kitob";
    EXPECT_FALSE(field.press(Key::Kind::Character, " "));
    EXPECT_EQ(field.m_text, "kitob ");

    Field shorter;
    shorter.type("xavas ");
    shorter.m_text = "s ";
    EXPECT_FALSE(shorter.press(Key::Kind::Backspace));
}

