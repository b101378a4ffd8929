// LookUpWord on arbitrary bytes, checked against a model: a hash map from
// every accepted spelling of the list to the result of the last row that
// lists it.
#include "LookUpWord.h"
#include "WordList.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const std::unordered_map<std::string_view, std::string_view> &model()
{
    static const auto answers = [] {
        std::unordered_map<std::string_view, std::string_view> map;
        for (const WordListRow &row : WordList) {
            for (std::string_view spelling : row.AcceptedSpellings)
                map[spelling] = row.ResultText;
        }
        return map;
    }();
    return answers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view query(reinterpret_cast<const char *>(data), size);
    const auto known = model().find(query);
    const std::string_view expected = known == model().end() ? std::string_view() : known->second;
    const std::string_view answer = LookUpWord(query);
    if (answer != expected) {
        std::fprintf(stderr, "LookUpWord(\"%s\") gave \"%.*s\", the list says \"%.*s\"\n", std::string(query).c_str(),
                     int(answer.size()), answer.data(), int(expected.size()), expected.data());
        std::abort();
    }
    return 0;
}
