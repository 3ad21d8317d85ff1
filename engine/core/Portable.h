#pragma once
// What the standard library of every toolchain we build with does not yet have, in one place.
//
// The browser build's libc++ (13) has coroutines only under std::experimental and neither parses nor
// prints floating-point numbers with <charconv>; it also runs without threads. Code that needs any of
// these goes through here, so each gap is bridged once, and disappears with the toolchain that has it.
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#define SD_PORTABLE_CORO_NS std
#else
#include <experimental/coroutine>
#define SD_PORTABLE_CORO_NS std::experimental
#endif

namespace engine::portable {

using SD_PORTABLE_CORO_NS::coroutine_handle;
using SD_PORTABLE_CORO_NS::noop_coroutine;
using SD_PORTABLE_CORO_NS::suspend_always;
using SD_PORTABLE_CORO_NS::suspend_never;

// Whether std::thread can start one here (the browser build has none: its frame does all the work).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define SD_PORTABLE_OWN_FLOAT_CHARS 1
#endif

// The bridges are always compiled, so the native tests hold them to what std::from_chars/to_chars do.
namespace detail {
// As std::from_chars with chars_format::general: no leading blank or '+', no hexadecimal; strtod in the
// "C" locale (the only one the browser build has) does the rest.
template <class T, class Parse>
std::from_chars_result ParseFloat(const char* first, const char* last, T& value, Parse parse) {
    std::from_chars_result r{first, std::errc::invalid_argument};
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return r;
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // std::from_chars reads the "0" and stops at the x
        return {p + 1, std::errc{}};
    }
    char buf[128];
    const std::size_t n = static_cast<std::size_t>(last - first) < sizeof buf - 1 ? static_cast<std::size_t>(last - first)
                                                                                  : sizeof buf - 1;
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    errno = 0;
    const T v = parse(buf, &end);
    if (end == buf) return r;
    r.ptr = first + (end - buf);
    if (errno == ERANGE) {  // too large or too small for T: the value is left alone
        r.ec = std::errc::result_out_of_range;
        return r;
    }
    r.ec = std::errc{};
    value = v;
    return r;
}

inline std::from_chars_result OwnFromChars(const char* first, const char* last, float& value) {
    return ParseFloat(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline std::from_chars_result OwnFromChars(const char* first, const char* last, double& value) {
    return ParseFloat(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
// The shortest text that reads back as the same float.
inline std::to_chars_result OwnToChars(char* first, char* last, float value) {
    char buf[48];
    int len = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        len = std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value || std::isnan(value)) break;
    }
    if (len < 0 || len > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<std::size_t>(len));
    return {first + len, std::errc{}};
}
}  // namespace detail

#ifdef SD_PORTABLE_OWN_FLOAT_CHARS
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return detail::OwnFromChars(first, last, value);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return detail::OwnFromChars(first, last, value);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) { return detail::OwnToChars(first, last, value); }
#else
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}
inline std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#endif

}  // namespace engine::portable
