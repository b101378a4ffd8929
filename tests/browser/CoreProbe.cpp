// The word core's module interface, native: what the extension's module
// answers for a text, printed so that the same text run through the
// WebAssembly build (core_probe.js) can be compared line by line.
//
//   browser_core_probe FILE
//
// Prints each wrong word of the whole text ("check START END RIGHT"), then,
// line by line, the edit that each character that may end a word asks for
// when typed after the line's text before it ("type LINE AT START END TEXT").
// Positions are UTF-16 units; texts are JSON strings.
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
int lv_word_ends(std::size_t size, std::size_t endSize);
void lv_forget();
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

std::string quoted(std::string_view text)
{
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
                  << quoted(found.substr(at + 12, length)) << '\n';
        at += 12 + length;
    }

    std::size_t lineNumber = 0;
    for (std::size_t lineStart = 0; lineStart < text.size(); ++lineNumber) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line = std::string_view(text).substr(lineStart, lineEnd - lineStart);
        lv_forget();
        for (std::size_t at = 0; at < line.size(); at += characterLength(line, at)) {
            const std::string_view typed = line.substr(0, at + characterLength(line, at));
            call(typed);
            if (lv_word_ends(typed.size(), typed.size() - at) == 0)
                continue;
            const std::string_view edit(lv_output(), lv_output_size());
            std::cout << "type " << lineNumber << ' ' << Utf16Length(line.substr(0, at)) << ' ' << word(edit.data())
                      << ' ' << word(edit.data() + 4) << ' ' << quoted(edit.substr(8)) << '\n';
        }
        lineStart = lineEnd + 1;
    }
    return 0;
}
