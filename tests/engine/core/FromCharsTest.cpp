// The browser build reads numbers with engine::fromChars's own parser (its standard library has no
// floating-point from_chars): it must read every text as std::from_chars does, here the reference.
#include "engine/core/FromChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

namespace {

// Compares the error code and the stopping point for every input, but the value only when both
// parsers succeed, so what a failed read leaves in the output is not checked.
template <class T>
void expectSameAsStandard(const std::string& text, std::chars_format fmt) {
  T ours = 7, theirs = 7;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto a = engine::detail::fromCharsFloat(first, last, ours, fmt);
  auto b = std::from_chars(first, last, theirs, fmt);
  SCOPED_TRACE("\"" + text + "\" " + (fmt == std::chars_format::fixed ? "fixed" : "general"));
  EXPECT_EQ(a.ec, b.ec);
  // Compared as offsets from the start: "0.25 1" must stop at 4, and "+1" at 0, since from_chars
  // takes no leading plus.
  EXPECT_EQ(a.ptr - first, b.ptr - first);
  if (a.ec == std::errc() && b.ec == std::errc()) {
    // NaN is unequal even to itself, so EXPECT_EQ would fail on two matching NaNs.
    if (ours != ours)
      EXPECT_NE(theirs, theirs);  // both NaN
    else
      EXPECT_EQ(ours, theirs);
  }
}

TEST(FromChars, ReadsEveryTextAsTheStandardLibraryDoes) {
  const char* texts[] = {"2",          "-0.5", "0.25 1", "1.",     ".5",       ".",     "-",        "+1",
                         " 1",         "1e3",  "1e",     "1e+",    "2.5E-2",   "1e400", "-1e400",   "1e-50",
                         "inf",        "-Inf", "nan",    "NaN(1)", "infinity", "0x1p3", "12abc",    "",
                         "3.40282e38", "1,5",  "100%",   "7px",    "0.1 0.2",  "-0",    "00012.50", "1e5x"};
  // The format changes the answer: "1e3" is 1000 in general, but fixed stops before the e and
  // gives 1.
  for (const char* t : texts)
    for (auto fmt : {std::chars_format::general, std::chars_format::fixed}) {
      // Range differs by type: 1e-50 underflows a float yet fits a double.
      expectSameAsStandard<float>(t, fmt);
      expectSameAsStandard<double>(t, fmt);
    }
}

TEST(FromChars, WritesAFloatThatReadsBackTheSame) {
  for (float v : {0.0f, 1.0f, -0.5f, 0.1f, 123.456f, 1e-7f, 3.4e38f}) {
    char buffer[32];
    auto [end, ec] = engine::toChars(buffer, buffer + sizeof buffer, v);
    // Must stop here on failure, as the lines below read up to end; the text is not
    // null-terminated.
    ASSERT_EQ(ec, std::errc());
    float back = 0;
    std::from_chars(buffer, end, back);
    EXPECT_EQ(back, v) << std::string(buffer, end);
  }
}

}  // namespace
