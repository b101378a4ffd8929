#include "LookUpWord.h"

#include "WordList.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every spelling of the list packed into four 32-bit words: bytes 0-13 of the
// text, zero-padded, and its length in the top two bytes. One comparison is
// then a few instructions and no branch, and the scan vectorises; it still
// visits every spelling of every row, in list order.
static_assert(LongestSpelling <= 14);
constexpr std::size_t Words = 4;
using PackedText = std::array<std::uint32_t, Words>;

PackedText pack(std::string_view text)
{
    std::array<unsigned char, 4 * Words> bytes{};
    // An empty view may have no data pointer, which memcpy must not be given.
    if (!text.empty())
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), LongestSpelling));
    // A longer text keeps its true length (capped at 0xFFFF, still above any
    // spelling's), so it matches nothing.
    const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xFFFF));
    std::memcpy(bytes.data() + 14, &length, sizeof length);
    PackedText packed;
    std::memcpy(packed.data(), bytes.data(), bytes.size());
    return packed;
}

struct PackedList {
    std::array<std::vector<std::uint32_t>, Words> words; // word w of every spelling
    std::vector<std::uint32_t> rows;                     // the row of every spelling
};

const PackedList &packedList()
{
    static const PackedList list = [] {
        PackedList packed;
        for (std::uint32_t row = 0; row < WordList.size(); ++row) {
            for (std::string_view spelling : WordList[row].AcceptedSpellings) {
                const PackedText text = pack(spelling);
                for (std::size_t w = 0; w < Words; ++w)
                    packed.words[w].push_back(text[w]);
                packed.rows.push_back(row);
            }
        }
        return packed;
    }();
    return list;
}

} // namespace

std::string_view LookUpWord(std::string_view query)
{
    const PackedText key = pack(query);
    const PackedList &list = packedList();
    const std::uint32_t *w0 = list.words[0].data();
    const std::uint32_t *w1 = list.words[1].data();
    const std::uint32_t *w2 = list.words[2].data();
    const std::uint32_t *w3 = list.words[3].data();
    const int count = static_cast<int>(list.rows.size());

    // One past the last accepting spelling: when two rows accepted the same
    // text, the later one would give the answer. No early stop.
    int lastAccepting = 0;
    for (int i = 0; i < count; ++i) {
        const bool accepts = ((w0[i] ^ key[0]) | (w1[i] ^ key[1]) | (w2[i] ^ key[2]) | (w3[i] ^ key[3])) == 0;
        lastAccepting = std::max(lastAccepting, accepts ? i + 1 : 0);
    }
    return lastAccepting == 0 ? std::string_view() : WordList[list.rows[lastAccepting - 1]].ResultText;
}
