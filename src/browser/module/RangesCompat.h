#pragma once

// Debian 12's emscripten (3.1.6) ships a libc++ without the algorithms of
// std::ranges that the word core uses. This header, put before every source
// of the module, adds them, in the shape the core calls them; a newer libc++
// has them and gets nothing from here.

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

// The range's algorithm as the classic one over its begin and end; a
// predicate may be anything std::invoke calls (a pointer to a member too).
#define LUMVARDA_OVER_RANGE(name)                                                                                     \
    inline constexpr struct {                                                                                         \
        template <typename R, typename Argument>                                                                      \
        constexpr auto operator()(R &&r, Argument &&argument) const                                                    \
        {                                                                                                             \
            return std::name(std::begin(r), std::end(r), std::forward<Argument>(argument));                           \
        }                                                                                                             \
    } name;
#define LUMVARDA_OVER_RANGE_WITH_PREDICATE(name)                                                                      \
    inline constexpr struct {                                                                                         \
        template <typename R, typename P>                                                                             \
        constexpr auto operator()(R &&r, P pred) const                                                                \
        {                                                                                                             \
            return std::name(std::begin(r), std::end(r), [&](auto &&x) { return std::invoke(pred, x); });             \
        }                                                                                                             \
    } name;
LUMVARDA_OVER_RANGE(find)
LUMVARDA_OVER_RANGE(count)
LUMVARDA_OVER_RANGE(copy)
LUMVARDA_OVER_RANGE_WITH_PREDICATE(count_if)
LUMVARDA_OVER_RANGE_WITH_PREDICATE(any_of)
LUMVARDA_OVER_RANGE_WITH_PREDICATE(all_of)
LUMVARDA_OVER_RANGE_WITH_PREDICATE(none_of)
LUMVARDA_OVER_RANGE_WITH_PREDICATE(partition_point)
#undef LUMVARDA_OVER_RANGE_WITH_PREDICATE
#undef LUMVARDA_OVER_RANGE

inline constexpr struct {
    template <typename R1, typename R2, typename P = std::equal_to<>>
    constexpr bool operator()(R1 &&a, R2 &&b, P pred = {}) const
    {
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), pred);
    }
} equal;

inline constexpr struct {
    template <typename R, typename C = std::less<>, typename P = std::identity>
    constexpr auto operator()(R &&r, C comp = {}, P proj = {}) const
    {
        return *std::max_element(std::begin(r), std::end(r), [&](const auto &a, const auto &b) {
            return comp(std::invoke(proj, a), std::invoke(proj, b));
        });
    }
} max;

inline constexpr struct {
    template <typename R, typename T, typename C = std::less<>, typename P = std::identity>
    constexpr auto operator()(R &&r, const T &value, C comp = {}, P proj = {}) const
    {
        return std::lower_bound(std::begin(r), std::end(r), value,
                                [&](const auto &element, const T &v) { return comp(std::invoke(proj, element), v); });
    }
} lower_bound;

} // namespace std::ranges
#endif
