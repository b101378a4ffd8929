// The word core's interface to the extension's script, as plain C functions
// of the WebAssembly module. The script writes UTF-8 text into the buffer
// that lv_input returns, calls one function with its length, and reads the
// answer from lv_output (lv_output_size bytes). Numbers in an answer are
// little-endian 32-bit words; positions are UTF-16 units, as the page counts.
#include "FieldTypist.h"
#include "PageWords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

PageIgnoreList ignored;
FieldTypist typist(ignored);
std::string input;
std::string output;

std::string_view given(std::size_t size)
{
    return std::string_view(input).substr(0, size);
}

void put(std::uint32_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        output += static_cast<char>((number >> shift) & 0xFF);
}

// An edit: its start, its end and the text to put there.
int answerEdit(const std::optional<FieldEdit> &edit)
{
    output.clear();
    if (!edit)
        return 0;
    put(static_cast<std::uint32_t>(edit->start));
    put(static_cast<std::uint32_t>(edit->end));
    output += edit->text;
    return 1;
}

} // namespace

extern "C" {

char *lv_input(std::size_t size)
{
    input.resize(size);
    return input.data();
}

const char *lv_output() { return output.data(); }
std::size_t lv_output_size() { return output.size(); }

// The row's answer to one word, or nothing.
void lv_answer(std::size_t size)
{
    output = AnswerTo(given(size));
}

// The words to leave alone, one a line.
void lv_set_ignored(std::size_t size)
{
    ignored.setLines(given(size));
}

// The wrong words of a text: for each its start, its end, the byte length of
// its right spelling and that spelling.
void lv_check(std::size_t size)
{
    const std::string_view text = given(size);
    output.clear();
    std::size_t counted = 0, units = 0; // findings come in order: count on from the last
    for (const PageFinding &finding : WrongWordsIn(text, ignored)) {
        if (finding.offset < counted)
            counted = units = 0;
        units += Utf16Length(text.substr(counted, finding.offset - counted));
        counted = finding.offset;
        const std::size_t length = Utf16Length(text.substr(finding.offset, finding.length));
        put(static_cast<std::uint32_t>(units));
        put(static_cast<std::uint32_t>(units + length));
        put(static_cast<std::uint32_t>(finding.right.size()));
        output += finding.right;
    }
}

// The input holds the text before the caret and then the key's character,
// which is `endSize` bytes long. Returns whether an edit is to be made.
int lv_word_ends(std::size_t size, std::size_t endSize)
{
    const std::string_view text = given(size);
    if (endSize > text.size())
        return answerEdit(std::nullopt);
    return answerEdit(typist.wordEnds(text.substr(0, text.size() - endSize), text.substr(text.size() - endSize)));
}

int lv_backspace(std::size_t size)
{
    return answerEdit(typist.backspace(given(size)));
}

void lv_other_key() { typist.otherKey(); }
void lv_forget() { typist.forget(); }
}
