// LookUpWord on arbitrary bytes, checked against the list's rules rather than
// against the list itself: an answer is the query with "h" and "x" chosen at
// some of its places (a note row's answer adds its note after a blank), so a
// query of other characters or lengths is never answered; and the answer's
// word, asked in turn, gives the same answer.
#include "LookUpWord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isListCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || c == '`' || c == '-';
}

bool isDecisive(char c)
{
    return c == 'h' || c == 'x';
}

// Why an answer breaks the rules, or nullptr.
const char *brokenRule(std::string_view query, std::string_view answer)
{
    if (answer.empty())
        return nullptr;
    if (query.size() < 2 || query.size() > 14)
        return "a query of this length is answered";
    const std::string_view word = answer.substr(0, answer.find(' '));
    if (word.size() != query.size())
        return "the answer's word is not as long as the query";
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (!isListCharacter(query[i]))
            return "a query with a character the list does not use is answered";
        if (word[i] != query[i] && !(isDecisive(word[i]) && isDecisive(query[i])))
            return "the answer's word differs from the query at a place other than an h or an x";
    }
    if (word.size() != answer.size() && !(answer.substr(word.size()).starts_with(" (") && answer.ends_with(')')))
        return "the answer goes on after its word without a note in brackets";
    if (LookUpWord(word) != answer)
        return "the answer's word, asked in turn, gives another answer";
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view query(reinterpret_cast<const char *>(data), size);
    const std::string_view answer = LookUpWord(query);
    if (const char *why = brokenRule(query, answer)) {
        std::fprintf(stderr, "LookUpWord(\"%s\") gave \"%.*s\": %s\n", std::string(query).c_str(), int(answer.size()),
                     answer.data(), why);
        std::abort();
    }
    return 0;
}
