#include "engine/content/JsonReader.h"

#include "engine/content/ContentError.h"

namespace eng {

namespace {

// Finds nesting deeper than the limit before nlohmann builds (and we later
// walk) a tree that deep. Strings are skipped so brackets inside them don't count.
void CheckDepth(std::string_view text, const std::string& file) {
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth)
                throw ContentError(file, "", "",
                                   "nesting deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels at line " +
                                       std::to_string(line) + ", column " + std::to_string(column));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

Json JsonReader::Parse(std::string_view text, const std::string& file) {
    CheckDepth(text, file);
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
        // Number overflow ("1e999") comes as out_of_range, also a malformed file here.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw ContentError(file, "", "", "malformed JSON: " + what);
    }
}

}  // namespace eng
