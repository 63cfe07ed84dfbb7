#pragma once

#include <stdexcept>
#include <string>

namespace eng {

// A bad input script: "file:line: message", or "file: message" without a line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
          line_(line) {}

    int Line() const { return line_; }  // 1-based; 0 when the error is about the whole file

private:
    int line_;
};

}  // namespace eng
