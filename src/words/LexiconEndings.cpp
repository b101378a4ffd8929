// The lexicon's endings (see LexiconEndings.h); make-lexicon.py reads the
// arrays below by their names, one quoted ending after another.
#include "LexiconEndings.h"

namespace {

// Surnames are names with -ov, -ova, -yev, -yeva (Ixtiyorov of Ixtiyor).
constexpr std::string_view DerivationEndings[] = {"lik", "li", "siz", "chi", "cha", "dor", "noma",
                                                  "ov", "ova", "yev", "yeva", "ev", "eva"};
constexpr std::string_view PluralEndings[] = {"lar"};
constexpr std::string_view PossessiveEndings[] = {"imiz", "ingiz", "miz", "ngiz", "im", "ing", "si", "m", "ng", "i"};
constexpr std::string_view CaseEndings[] = {"gacha", "ning", "dan", "ni", "ga", "ka", "qa", "da", "dagi", "niki"};
constexpr std::string_view PredicateEndings[] = {"man", "san", "miz", "siz", "dir", "lar"};
constexpr std::string_view ParticleEndings[] = {"mi", "ku", "gina", "dek", "day", "yu", "da", "chi"};

constexpr LexiconEndingSlot Slots[] = {
    {"derivation", DerivationEndings}, {"plural", PluralEndings},       {"possessive", PossessiveEndings},
    {"case", CaseEndings},             {"predicate", PredicateEndings}, {"particle", ParticleEndings},
};

constexpr std::string_view CompoundHeads[] = {"xona", "xo`r"};
constexpr std::string_view Prefixes[] = {"be", "bo"};

} // namespace

const std::span<const LexiconEndingSlot> LexiconEndingSlots{Slots};
const std::span<const std::string_view> LexiconCompoundHeads{CompoundHeads};
const std::span<const std::string_view> LexiconPrefixes{Prefixes};
