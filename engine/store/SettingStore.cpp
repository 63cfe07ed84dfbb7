/*
 * Holds settings in a map and mirrors them to one JSON file. Load fills the map, or moves an
 * unusable file aside and leaves the map empty. Setters alter the map and raise changed_, Save
 * raises asked_, and EndFrame acts only when both are up, while Flush needs no request. Both go
 * through Write, which lowers changed_ and raises unsynced_ once the new file is in place; Flush
 * lowers unsynced_ after the disk confirms. After readOnly_ is raised, Write refuses until another
 * Load.
 */
#include "engine/store/SettingStore.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <charconv>
#include <cstring>
#include <iostream>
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

// Takes any JSON number, so {"float": 2} reads as 2.0, or one of the three strings FloatToJson
// writes. On false, out is left alone.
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
    // Tested before the cast, since casting a double beyond float's range is undefined: 1e39 is
    // refused, as the largest float is about 3.4e38.
    if (std::fabs(d) > std::numeric_limits<float>::max()) return false;  // not a float we wrote
    out = static_cast<float>(d);
    return true;
}

// The parser stores non-negative integers as unsigned and negative ones as signed, hence two
// branches: 3000000000 fails the first range test, -5 passes through the second. A number with a
// fraction part, even 1.0, is refused.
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
    // Entries go into out as they are read, so a bad one leaves the earlier ones behind; Load
    // clears the map when this returns false.
    for (const auto& [key, entry] : values->items()) {
        // The size test also refuses an entry holding both "int" and "float", so the order of the
        // lookups below never decides a type.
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

// write may accept fewer bytes than offered, so the loop moves on by what was taken. A call
// interrupted by a signal is repeated; other errors leave errno for the caller.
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

// The whole file, or false with errno set.
bool ReadAll(const fs::path& path, std::string& text) {
    // O_NONBLOCK keeps open from waiting for a writer if the path turns out to be a pipe; reads of
    // a regular file are unaffected.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may overwrite errno, and Load puts the read error in its message.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// An empty path stands for the current folder, which is what parent_path gives for a bare file
// name. A read-only descriptor is enough for fsync.
bool Sync(const fs::path& path, int flags) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Shortest(float f) {
    char text[32];
    // to_chars writes no terminator, so the string ends at the returned pointer. The shortest form
    // of any float fits in 32 characters.
    return std::string(text, std::to_chars(text, text + sizeof text, f).ptr);
}

std::string Describe(const std::variant<int, float>& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i) + " (an int)";
    return Shortest(std::get<float>(value)) + " (a float)";
}

}  // namespace

SettingStore::SettingStore(fs::path file) : file_(std::move(file)), log_(&std::cerr) {}

int SettingStore::GetInt(const std::string& key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    const float f = std::get<float>(it->second);
    // Out-of-range float-to-int casts are undefined; clamp first.
    if (std::isnan(f)) return fallback;
    // 2147483648 is 2^31, which a float holds exactly, while INT_MAX is not a float value. The
    // next float below, 2147483520, casts without trouble.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

float SettingStore::GetFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Ints beyond 2^24 may be rounded: 16777217 comes back as 16777216.
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return std::get<float>(it->second);
}

void SettingStore::SetInt(const std::string& key, int value) {
    // Marks a change even when the value is the same, so the next requested save writes the file
    // again.
    values_[key] = value;
    Changed();
}
void SettingStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Changed();
}
bool SettingStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }
void SettingStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) Changed();
}
void SettingStore::DeleteAll() {
    if (!values_.empty()) Changed();
    values_.clear();
}

bool SettingStore::Load() {
    values_.clear();
    keptAside_.clear();
    changed_ = asked_ = readOnly_ = failing_ = false;
    if (file_.empty()) return true;

    RemoveLeftovers();
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // Comes before the ec test because a missing file can set ec too, and that is no failure here.
    if (status.type() == fs::file_type::not_found) return true;  // first run: defaults
    if (ec) {
        // The folder itself is in the way (not a folder, no permission): nothing can be kept.
        readOnly_ = true;
        Say("cannot read " + Quoted(file_) + " (" + ec.message() + "); started from defaults, and settings will not be saved");
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        KeepAside("is not a file");
        return false;
    }
    std::string text;
    if (!ReadAll(file_, text)) {
        KeepAside(std::string("cannot be read (") + std::strerror(errno) + ")");
        return false;
    }
    // With exceptions off, bad or empty text yields a discarded value instead of a throw.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_discarded() && ParseDocument(doc, values_)) return true;
    values_.clear();
    KeepAside(doc.is_discarded() ? "is damaged (not JSON)" : "is damaged (not the shape of a setting store)");
    return false;
}

void SettingStore::KeepAside(const std::string& why) {
    // Keep it for inspection; a save would otherwise overwrite it. Never reuse
    // a name an earlier damaged file took.
    std::error_code ec;
    // With ".damaged-1" taken, n = 2 is tried next. symlink_status makes a dangling link count as
    // taken, which matters because rename would silently replace it.
    for (int n = 1;; ++n) {
        fs::path aside = file_;
        aside += ".damaged-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(file_, aside, ec);
        if (!ec) {
            keptAside_ = aside;
            Say(Quoted(file_) + " " + why + "; kept it as " + Quoted(aside) + " and started from defaults");
        } else {
            readOnly_ = true;
            Say(Quoted(file_) + " " + why + " and cannot be moved aside (" + ec.message() +
                "); started from defaults, and settings will not be saved");
        }
        return;
    }
}

void SettingStore::RemoveLeftovers() const {
    // Saves killed between creating and renaming their temporary file.
    const std::string prefix = file_.filename().string() + ".tmp-";
    constexpr std::size_t kSuffix = 6;  // mkstemp's XXXXXX
    std::error_code ec;
    for (fs::directory_iterator it(file_.parent_path().empty() ? "." : file_.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "settings.json" the prefix has 18 characters, so only names of 24 match:
        // "settings.json.tmp-a1B2c3" goes, "settings.json.tmp-old" stays.
        if (name.size() == prefix.size() + kSuffix && name.compare(0, prefix.size(), prefix) == 0 &&
            it->is_regular_file(ec)) {
            // A separate error code, so that one file that cannot be removed does not end the
            // loop, which stops on ec.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

bool SettingStore::ResetOutside(const std::string& key, IntRange range) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    const int* i = std::get_if<int>(&it->second);
    // A float entry leaves i null and is reset whatever its value: 3.0 fails the range 1..5.
    if (i && *i >= range.min && *i <= range.max) return false;
    // The message reads the entry through it, so it must come before the erase.
    Say(Quoted(file_) + ": \"" + key + "\" was " + Describe(it->second) + ", not a whole number in " +
        std::to_string(range.min) + ".." + std::to_string(range.max) + "; reset to its default");
    values_.erase(it);
    Changed();
    Save();
    return true;
}

bool SettingStore::ResetOutside(const std::string& key, FloatRange range) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    const float f = std::holds_alternative<int>(it->second) ? static_cast<float>(std::get<int>(it->second))
                                                            : std::get<float>(it->second);
    // isfinite is needed for infinities, which would pass a range whose own bound is infinite.
    if (std::isfinite(f) && f >= range.min && f <= range.max) return false;
    Say(Quoted(file_) + ": \"" + key + "\" was " + Describe(it->second) + ", outside " + Shortest(range.min) + ".." +
        Shortest(range.max) + "; reset to its default");
    values_.erase(it);
    Changed();
    Save();
    return true;
}

void SettingStore::Save() { asked_ = true; }

bool SettingStore::EndFrame() {
    if (!asked_) return true;
    // Lowered before the write, so a failed one is not repeated every frame. changed_ stays up,
    // and the next Save or Flush brings the retry.
    asked_ = false;
    return !changed_ || Write();
}

bool SettingStore::Flush() {
    asked_ = false;
    if (changed_ && !Write()) return false;
    // An earlier EndFrame may have written without waiting, so unsynced_ can be up even when
    // nothing was written here. A memory-only store never raises it and returns at this point.
    if (!unsynced_) return true;
    // The data of the renamed file, then the folder entry that names it.
    ++syncs_;
    bool ok = Sync(file_, O_RDONLY);
    ++syncs_;
    // Sync stands left of && so the folder is synced even if the file failed. On failure unsynced_
    // stays up and the next Flush tries again.
    ok = Sync(file_.parent_path(), O_RDONLY | O_DIRECTORY) && ok;
    if (!ok) {
        Say("cannot flush " + Quoted(file_) + " to the disk (" + std::strerror(errno) + ")");
        return false;
    }
    unsynced_ = false;
    return true;
}

bool SettingStore::Write() {
    if (file_.empty()) {
        changed_ = false;
        return true;
    }
    if (readOnly_) return false;  // said at Load

    std::string text;
    // dump throws on a string that is not valid UTF-8. Good text ends in a newline, so an empty
    // string can mark the failure for the steps below.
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
        errno = EILSEQ;  // a key that is not valid UTF-8
        text.clear();
    }

    // Write beside the target so the rename stays on one file system and is
    // atomic. No fsync here: a killed process cannot undo a rename; Flush
    // waits for the disk.
    bool ok = !text.empty();
    std::string temp = file_.string() + ".tmp-XXXXXX";
    // mkstemp fills in the X's inside temp itself, so rename and unlink below use the real name.
    const int fd = ok ? ::mkstemp(temp.data()) : -1;
    ok = fd >= 0;
    if (ok) {
        ok = WriteAll(fd, text);
        int error = errno;
        // close stands left of && so the descriptor is released after a failed write too. Its own
        // failure also counts, and the old file is then left in place.
        ok = ::close(fd) == 0 && ok;
        if (ok) {
            ok = ::rename(temp.c_str(), file_.c_str()) == 0;
            error = errno;
        }
        if (!ok) ::unlink(temp.c_str());
        errno = error;
    }
    if (!ok) {
        // Only the first of a run of failures is logged; a successful write lowers failing_ and
        // lets the next failure speak.
        if (!failing_)
            Say("cannot save " + Quoted(file_) + " (" + std::strerror(errno) +
                "); the game goes on and tries again at the next save");
        failing_ = true;
        return false;
    }
    ++writes_;
    changed_ = false;
    unsynced_ = true;
    failing_ = false;
    return true;
}

void SettingStore::Say(const std::string& what) const {
    if (log_) *log_ << "setting store: " << what << std::endl;
}

}  // namespace eng
