// The lexicon's parser on arbitrary bytes: the file is taken whole or not at
// all, and what a taken one answers keeps the rules of a right spelling: as
// long as the word asked, the same letters but "x" and "h", and itself right
// when asked in turn.
#include "Lexicon.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(const Lexicon &lexicon, std::string_view word)
{
    const std::string right(lexicon.rightSpelling(word));
    if (right.empty())
        return;
    bool kept = right.size() == word.size();
    for (std::size_t i = 0; kept && i < word.size(); ++i) {
        const bool decisive = (word[i] == 'h' || word[i] == 'x') && (right[i] == 'h' || right[i] == 'x');
        kept = decisive || word[i] == right[i];
    }
    if (!kept || lexicon.rightSpelling(right) != right) {
        std::fprintf(stderr, "\"%.*s\" answered \"%s\"\n", int(word.size()), word.data(), right.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string problem;
    const std::optional<Lexicon> lexicon = Lexicon::Parse(bytes, problem);
    if (lexicon.has_value() == !problem.empty())
        std::abort();
    if (!lexicon)
        return 0;
    // Each spelling of each line, with endings and a prefix, and with each
    // letter swapped.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find('\n', start);
        const std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        for (std::size_t at = 0; !line.starts_with('#') && at < line.size();) {
            const std::size_t fieldEnd = std::min(line.find(' ', at), line.size());
            std::string word(line.substr(at + 1, fieldEnd - at - 1));
            at = fieldEnd + 1;
            for (const char *ending : {"", "lar", "ning", "ova", "xona", "larimizdan"}) {
                check(*lexicon, word + ending);
                check(*lexicon, "be" + word + ending);
            }
            for (char &c : word) {
                if (c == 'h' || c == 'x') {
                    c = c == 'h' ? 'x' : 'h';
                    check(*lexicon, word);
                }
            }
        }
    }
    return 0;
}
