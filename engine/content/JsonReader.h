#pragma once
// Reads content JSON: the file's bytes, a nesting guard, and nlohmann's parse
// errors turned into one-line ContentErrors with line and column.

#include <filesystem>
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
    /// The whole file; throws ContentError when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& path, const std::string& file);
};

}  // namespace eng
