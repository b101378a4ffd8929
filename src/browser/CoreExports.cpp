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

PageWords words;
FieldTypist typist(&words.ignored());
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
    words.setIgnored(given(size));
}

// The wrong words of a text: for each its start, its end, the byte length of
// its right spelling and that spelling.
void lv_check(std::size_t size)
{
    const std::string_view text = given(size);
    output.clear();
    std::size_t counted = 0, units = 0; // findings come in order: count on from the last
    for (const PageWords::Found &found : words.wrongWordsIn(text)) {
        if (found.offset < counted)
            counted = units = 0;
        units += Utf16Length(text.substr(counted, found.offset - counted));
        counted = found.offset;
        const std::size_t length = Utf16Length(text.substr(found.offset, found.length));
        put(static_cast<std::uint32_t>(units));
        put(static_cast<std::uint32_t>(units + length));
        put(static_cast<std::uint32_t>(found.right.size()));
        output += found.right;
    }
}

// A key about to go into a field. The input holds the text before the caret
// and then the key's text (`keySize` bytes: one character, or none).
// `kind` is Key::Kind's value; `command`: Ctrl, Alt or Meta held. The
// answer: 1 when the key is to be dropped (+ 2 when an edit comes), then the
// edit's start, end and text.
void lv_press(std::size_t size, int kind, int command, std::size_t keySize)
{
    output.clear();
    const std::string_view text = given(size);
    if (keySize > text.size() || kind < 0 || kind > static_cast<int>(Key::Kind::Other)) {
        put(0);
        return;
    }
    Key key;
    key.kind = static_cast<Key::Kind>(kind);
    key.text = text.substr(text.size() - keySize);
    key.command = command != 0;
    const FieldReply reply = typist.press(key, text.substr(0, text.size() - keySize));
    put((reply.dropKey ? 1 : 0) | (reply.edit ? 2 : 0));
    if (reply.edit) {
        put(static_cast<std::uint32_t>(reply.edit->start));
        put(static_cast<std::uint32_t>(reply.edit->end));
        output += reply.edit->text;
    }
}

void lv_reset() { typist.reset(); }
}
