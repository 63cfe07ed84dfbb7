#include "engine/store/SettingStore.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <iterator>
#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;

json FloatToJson(float value) {
    // JSON has no number for these; keep them readable instead of writing null.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // A float widens to double exactly, and the double is written as its
    // shortest round-trip form, so reading back gives the identical float.
    return static_cast<double>(value);
}

bool FloatFromJson(const json& j, float& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan") { out = std::numeric_limits<float>::quiet_NaN(); return true; }
        if (s == "inf") { out = std::numeric_limits<float>::infinity(); return true; }
        if (s == "-inf") { out = -std::numeric_limits<float>::infinity(); return true; }
        return false;
    }
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;  // not a float we wrote
    out = static_cast<float>(d);
    return true;
}

bool IntFromJson(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto i = j.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
}

// False when the document is not the shape we write: the whole file then
// counts as damaged, so a half-understood store never mixes with defaults.
bool ParseDocument(const json& doc, std::map<std::string, std::variant<int, float>>& out) {
    if (!doc.is_object()) return false;
    const auto version = doc.find("version");
    const auto values = doc.find("values");
    if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion) return false;
    if (values == doc.end() || !values->is_object()) return false;
    for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1) return false;
        if (const auto i = entry.find("int"); i != entry.end()) {
            int v = 0;
            if (!IntFromJson(*i, v)) return false;
            out[key] = v;
        } else if (const auto f = entry.find("float"); f != entry.end()) {
            float v = 0;
            if (!FloatFromJson(*f, v)) return false;
            out[key] = v;
        } else {
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Best effort: the data is already safe.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingStore::SettingStore(fs::path file) : file_(std::move(file)) {}

int SettingStore::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    const float f = std::get<float>(it->second);
    // Out-of-range float-to-int casts are undefined; clamp first.
    if (std::isnan(f)) return fallback;
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

float SettingStore::GetFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return std::get<float>(it->second);
}

void SettingStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void SettingStore::SetFloat(const std::string& key, float value) { values_[key] = value; }
bool SettingStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void SettingStore::DeleteKey(const std::string& key) { values_.erase(key); }
void SettingStore::DeleteAll() { values_.clear(); }

bool SettingStore::Load() {
    values_.clear();
    keptAside_.clear();
    if (file_.empty()) return true;

    std::error_code ec;
    if (!fs::exists(file_, ec)) return !ec;  // first run: defaults

    std::ifstream in(file_, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) return false;  // unreadable, not known to be damaged: leave it

    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_discarded() && ParseDocument(doc, values_)) return true;

    values_.clear();
    // Keep the damaged file for inspection; the next Save would otherwise
    // overwrite it. Never reuse a name an earlier damaged file took.
    for (int n = 1;; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(file_, aside, ec);
        if (!ec) keptAside_ = aside;
        break;
    }
    return false;
}

bool SettingStore::Save() const {
    if (file_.empty()) return true;

    std::string text;
    try {
        json values = json::object();
        for (const auto& [key, value] : values_) {
            if (const int* i = std::get_if<int>(&value)) {
                values[key] = json{{"int", *i}};
            } else {
                values[key] = json{{"float", FloatToJson(std::get<float>(value))}};
            }
        }
        text = json{{"version", kFormatVersion}, {"values", values}}.dump(2) + "\n";
    } catch (const json::exception&) {
        return false;  // a key that is not valid UTF-8
    }

    // Write beside the target so the rename stays on one file system and is atomic.
    std::string temp = file_.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), file_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(file_.parent_path());
    return true;
}

}  // namespace eng
