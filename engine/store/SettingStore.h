#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace eng {

// Persistent ints and floats by key. Reads and writes are served from memory;
// only Save touches the disk, and it writes the whole store at once.
//
// File format (JSON, keys sorted):
//   {"version": 1,
//    "values": {"MaxHealth": {"int": 200}, "PlayerPower": {"float": 1.5}}}
// Each entry is an object with exactly one member, "int" or "float", so the
// type survives the round trip. Floats are written as the shortest decimal
// that reads back as the identical float; infinities and NaN, which JSON has
// no number for, are written as the strings "inf", "-inf" and "nan".
class SettingStore {
public:
    // Empty path: memory only (Load and Save do nothing and succeed).
    explicit SettingStore(std::filesystem::path file = {});

    // --- Values --------------------------------------------------------------
    // An int and a float under the same key are one entry: setting either type
    // replaces whatever the key held.
    int GetInt(const std::string& key, int fallback = 0) const;  // a float entry is truncated toward zero (clamped to int; NaN gives fallback)
    float GetFloat(const std::string& key, float fallback = 0) const;  // an int entry is converted
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // --- Persistence ---------------------------------------------------------
    // Replaces the store with the file's contents. A missing file gives an
    // empty store and true. A damaged file (not JSON, truncated, wrong shape)
    // gives an empty store and false, and is renamed to "<file>.damaged-<n>"
    // with the first n not yet taken, so earlier ones are never overwritten.
    // A file that exists but cannot be read gives an empty store and false,
    // and is left where it is.
    bool Load();
    // Atomic: writes "<file>.tmp-XXXXXX" in the same folder, fsyncs it and
    // renames it over the file. On any failure returns false, removes the
    // temporary file and leaves the old file as it was. The folder must exist.
    bool Save() const;

    const std::filesystem::path& File() const { return file_; }
    // Where the last Load put a damaged file; empty if it did not.
    const std::filesystem::path& KeptAside() const { return keptAside_; }

private:
    using Value = std::variant<int, float>;

    std::filesystem::path file_;
    std::filesystem::path keptAside_;
    std::map<std::string, Value> values_;
};

}  // namespace eng
