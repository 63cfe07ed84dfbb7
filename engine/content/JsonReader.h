#pragma once
// Parses content JSON (read through ContentFiles): a nesting guard, and
// nlohmann's parse errors turned into one-line ContentErrors with line and column.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::ordered_json;  // keeps key order, so errors come in file order

class JsonReader {
public:
    /// Deepest nesting of arrays and objects accepted. Entities nest through
    /// "children" (two levels each), so this allows about 30 generations; the
    /// loader walks descriptions recursively and must not run out of stack.
    static constexpr int kMaxDepth = 64;

    /// Parses `text`; `file` names it in errors.
    static Json Parse(std::string_view text, const std::string& file);
};

}  // namespace eng
