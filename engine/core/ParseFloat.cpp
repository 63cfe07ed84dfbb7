/*
 * Reads a whole text as one float, through from_chars where the library offers it and strtof
 * elsewhere. The strtof path first refuses forms that only strtof would accept, so both follow the
 * same grammar.
 */
#include "engine/core/ParseFloat.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace eng {

namespace detail {

bool ParseFloatWithStrtof(std::string_view text, float& out) {
    if (text.empty() || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;  // strtof would read hex
    const std::string copy(text);  // strtof wants the terminating zero
    char* end = nullptr;
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    // Stopping early means trailing characters, as in "1.5x"; ERANGE means the value does not fit
    // a float.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
}

}  // namespace detail

bool ParseFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    // A local keeps `out` unchanged on failure.
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#else
    return detail::ParseFloatWithStrtof(text, out);
#endif
}

}  // namespace eng
