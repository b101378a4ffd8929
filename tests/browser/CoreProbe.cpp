// The word core's module interface, native: what the extension's module
// answers for a text, printed so that the same text run through the
// WebAssembly build (core_probe.js) can be compared line by line.
//
//   browser_core_probe FILE
//
// Prints each wrong word of the whole text ("check START END RIGHT"), then
// types each line into a field of its own, character by character and
// Enter at its end, and prints each edit that a key asks for ("type LINE AT
// START END TEXT", AT the key's place in the line) and the field as it ends
// ("typed LINE TEXT"). Positions are UTF-16 units; texts are JSON strings.
#include "FieldTypist.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

extern "C" {
char *lv_input(std::size_t size);
const char *lv_output();
std::size_t lv_output_size();
void lv_check(std::size_t size);
void lv_press(std::size_t size, int kind, int command, std::size_t keySize);
void lv_reset();
}

namespace {

std::uint32_t word(const char *at)
{
    std::uint32_t number = 0;
    for (int i = 3; i >= 0; --i)
        number = number << 8 | static_cast<unsigned char>(at[i]);
    return number;
}

std::string_view call(std::string_view text)
{
    text.copy(lv_input(text.size()), text.size());
    return {lv_output(), lv_output_size()};
}

std::string asJson(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The byte offset of UTF-16 unit `units` of `text`.
std::size_t byteOffset(std::string_view text, std::size_t units)
{
    std::size_t at = 0;
    while (units > 0 && at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        units -= lead >= 0xF0 ? std::min<std::size_t>(units, 2) : 1;
        at += lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    }
    return std::min(at, text.size());
}

// Types `key` (of `kind`) into `field`, as the content script does, and
// prints the edit that it asked for.
void press(std::string &field, Key::Kind kind, std::string_view key, std::size_t line, std::size_t at)
{
    const std::string both = field + std::string(key);
    call(both);
    lv_press(both.size(), static_cast<int>(kind), 0, key.size());
    const std::string_view reply(lv_output(), lv_output_size());
    const std::uint32_t flags = word(reply.data());
    if (flags & 2) {
        const std::uint32_t start = word(reply.data() + 4), end = word(reply.data() + 8);
        std::cout << "type " << line << ' ' << at << ' ' << start << ' ' << end << ' ' << asJson(reply.substr(12))
                  << '\n';
        const std::size_t from = byteOffset(field, start);
        field.replace(from, byteOffset(field, end) - from, reply.substr(12));
    }
    if (!(flags & 1))
        field += key;
}

std::size_t characterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return std::min(length, text.size() - at);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: browser_core_probe FILE\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::stringstream read;
    read << file.rdbuf();
    const std::string text = read.str();

    call(text);
    lv_check(text.size());
    const std::string_view found(lv_output(), lv_output_size());
    for (std::size_t at = 0; at + 12 <= found.size();) {
        const std::uint32_t length = word(found.data() + at + 8);
        std::cout << "check " << word(found.data() + at) << ' ' << word(found.data() + at + 4) << ' '
                  << asJson(found.substr(at + 12, length)) << '\n';
        at += 12 + length;
    }

    std::size_t lineNumber = 0;
    for (std::size_t lineStart = 0; lineStart < text.size(); ++lineNumber) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = std::string_view(text).substr(lineStart, lineEnd - lineStart);
        lv_reset();
        std::string field;
        for (std::size_t at = 0; at < line.size(); at += characterLength(line, at))
            press(field, Key::Kind::Character, line.substr(at, characterLength(line, at)), lineNumber,
                  Utf16Length(line.substr(0, at)));
        press(field, Key::Kind::LineEnd, "\n", lineNumber, Utf16Length(line));
        std::cout << "typed " << lineNumber << ' ' << asJson(field) << '\n';
        lineStart = lineEnd + 1;
    }
    return 0;
}
