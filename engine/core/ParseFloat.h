#pragma once
// A decimal float read from text by the rules of std::from_chars (no leading
// space or '+', no hex; "inf" and "nan" read), on every standard library:
// libc++ before LLVM 20 (every Android NDK so far) has no floating-point
// from_chars, so there the C library reads it.

#include <string_view>

namespace eng {

/// True, with the value in `out`, when the whole of `text` is one such number
/// in float's range; false otherwise, `out` untouched.
bool ParseFloat(std::string_view text, float& out);

namespace detail {
/// The C library's reading, used where from_chars has no floats; public for its test.
bool ParseFloatWithStrtof(std::string_view text, float& out);
}  // namespace detail

}  // namespace eng
