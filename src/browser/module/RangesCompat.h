#pragma once

// Debian 12's emscripten (3.1.6) ships a libc++ without the algorithms of
// std::ranges that the word core uses. This header, put before every source
// of the module, adds them, in the shape the core calls them; a newer libc++
// has them and gets nothing from here.

#include <algorithm>
#include <functional>
#include <iterator>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std::ranges {

inline constexpr struct {
    template <typename R, typename T>
    constexpr auto operator()(R &&r, const T &value) const
    {
        return std::find(std::begin(r), std::end(r), value);
    }
} find;

inline constexpr struct {
    template <typename R, typename T>
    constexpr auto operator()(R &&r, const T &value) const
    {
        return std::count(std::begin(r), std::end(r), value);
    }
} count;

inline constexpr struct {
    template <typename R, typename P>
    constexpr auto operator()(R &&r, P pred) const
    {
        return std::count_if(std::begin(r), std::end(r), pred);
    }
} count_if;

inline constexpr struct {
    template <typename R, typename P>
    constexpr bool operator()(R &&r, P pred) const
    {
        return std::any_of(std::begin(r), std::end(r), pred);
    }
} any_of;

inline constexpr struct {
    template <typename R, typename P>
    constexpr bool operator()(R &&r, P pred) const
    {
        return std::all_of(std::begin(r), std::end(r), pred);
    }
} all_of;

inline constexpr struct {
    template <typename R1, typename R2, typename P = std::equal_to<>>
    constexpr bool operator()(R1 &&a, R2 &&b, P pred = {}) const
    {
        return std::equal(std::begin(a), std::end(a), std::begin(b), std::end(b), pred);
    }
} equal;

inline constexpr struct {
    template <typename R, typename O>
    constexpr auto operator()(R &&r, O out) const
    {
        return std::copy(std::begin(r), std::end(r), out);
    }
} copy;

inline constexpr struct {
    template <typename R, typename C = std::less<>, typename P = std::identity>
    constexpr auto operator()(R &&r, C comp = {}, P proj = {}) const
    {
        return *std::max_element(std::begin(r), std::end(r), [&](const auto &a, const auto &b) {
            return comp(std::invoke(proj, a), std::invoke(proj, b));
        });
    }
} max;

} // namespace std::ranges
#endif
