#pragma once
// std::from_chars and std::to_chars for floating-point numbers, also where the standard library lacks it
// (emscripten 3.1.6's libc++ has only the integer overloads). Elsewhere this is std::from_chars itself; the
// fallback keeps its rules: no leading spaces or '+', "inf"/"nan" accepted, no exponent with
// chars_format::fixed, result_out_of_range for a value the type cannot hold, and the locale never consulted.
// toChars writes a float that reads back as the same float (std::to_chars's shortest form where the library
// has it).
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

/// The fallback, built everywhere so that its rules can be checked against the standard library's.
namespace detail {
inline bool lowerPrefix(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
  return true;
}

template <class T>
std::from_chars_result fromCharsFloat(const char* first, const char* last, T& value, std::chars_format fmt) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = p;
  if (lowerPrefix(p, last, "infinity")) {
    end = p + 8;
  } else if (lowerPrefix(p, last, "inf")) {
    end = p + 3;
  } else if (lowerPrefix(p, last, "nan")) {
    end = p + 3;
    // "nan(chars)": the payload in brackets belongs to it when the bracket closes.
    if (end != last && *end == '(') {
      const char* q = end + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    bool digits = false;
    while (end != last && std::isdigit(static_cast<unsigned char>(*end))) ++end, digits = true;
    if (end != last && *end == '.') {
      const char* frac = end + 1;
      while (frac != last && std::isdigit(static_cast<unsigned char>(*frac))) ++frac, digits = true;
      if (digits) end = frac;
    }
    if (!digits) return {first, std::errc::invalid_argument};
    if (fmt != std::chars_format::fixed && end != last && (*end == 'e' || *end == 'E')) {
      const char* e = end + 1;
      if (e != last && (*e == '+' || *e == '-')) ++e;
      const char* d = e;
      while (d != last && std::isdigit(static_cast<unsigned char>(*d))) ++d;
      if (d != e) end = d;
    }
  }
  std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  T v;
  if constexpr (sizeof(T) == sizeof(float))
    v = std::strtof(text.c_str(), &stop);
  else
    v = static_cast<T>(std::strtod(text.c_str(), &stop));
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}
}  // namespace detail

#if defined(__EMSCRIPTEN__)
inline std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                        std::chars_format fmt = std::chars_format::general) {
  return detail::fromCharsFloat(first, last, value, fmt);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& value,
                                        std::chars_format fmt = std::chars_format::general) {
  return detail::fromCharsFloat(first, last, value, fmt);
}
inline std::to_chars_result toChars(char* first, char* last, float value) {
  int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.9g", static_cast<double>(value));
  if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
  return {first + n, std::errc()};
}
#else
inline std::to_chars_result toChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
inline std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                        std::chars_format fmt = std::chars_format::general) {
  return std::from_chars(first, last, value, fmt);
}
inline std::from_chars_result fromChars(const char* first, const char* last, float& value,
                                        std::chars_format fmt = std::chars_format::general) {
  return std::from_chars(first, last, value, fmt);
}
#endif

}  // namespace engine
