#include "WordsOfTheirOwn.h"

#include <algorithm>

namespace {

// "hol" (state) beside "xol" (mole), "hush" (mind) beside "xush" (pleasant),
// "hirs" (greed) beside "xirs" (bear); and two words that Uzbek texts quote:
// the English "has" and the Thai currency "baht".
constexpr std::string_view OwnWords[] = {"hol", "hush", "hirs", "has", "baht"};

} // namespace

const std::span<const std::string_view> WordsOfTheirOwn{OwnWords};

bool IsWordOfItsOwn(std::string_view listForm)
{
    return std::ranges::find(OwnWords, listForm) != std::end(OwnWords);
}
