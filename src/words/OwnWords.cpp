#include "OwnWords.h"

#include <algorithm>

namespace {

// "hol" (state) beside "xol" (mole), "hush" (mind) beside "xush" (pleasant),
// "hirs" (greed) beside "xirs" (bear), "hil" (cardamom) beside "xil" (kind),
// "kohin" (a soothsayer) beside "koxin".
constexpr std::string_view Uzbek[] = {"hol", "hush", "hirs", "hil", "kohin"};

// The English "has" and the Thai currency "baht".
constexpr std::string_view Quoted[] = {"has", "baht"};

} // namespace

const std::span<const std::string_view> WordsOfTheirOwn{Uzbek};
const std::span<const std::string_view> QuotedWords{Quoted};

bool IsWordOfItsOwn(std::string_view stem, bool withEndings)
{
    return std::ranges::find(Uzbek, stem) != std::end(Uzbek)
           || (!withEndings && std::ranges::find(Quoted, stem) != std::end(Quoted));
}
