#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <variant>

namespace eng {

// Persistent ints and floats by key. Reads and writes are served from memory;
// only EndFrame and Flush touch the disk, and they write the whole store at once.
//
// File format (JSON, keys sorted):
//   {"version": 1,
//    "values": {"MaxHealth": {"int": 200}, "PlayerPower": {"float": 1.5}}}
// Each entry is an object with exactly one member, "int" or "float", so the
// type survives the round trip. Floats are written as the shortest decimal
// that reads back as the identical float; infinities and NaN, which JSON has
// no number for, are written as the strings "inf", "-inf" and "nan".
//
// Saves are coalesced: Save only asks, and the frame's end writes once
// whatever the frame asked for. Every write is atomic (a temporary file
// renamed over the old one), so a killed game leaves the old or the new file.
// Flush also waits for the disk, so a power cut cannot lose what it wrote.
//
// The game never stops on the store: a file it cannot read or understand is
// moved aside, a save that fails is retried at the next one, and each of
// these says so once, naming the file, on the log (standard error by default).
class SettingStore {
public:
    // Empty path: memory only (Load, EndFrame and Flush do nothing and succeed).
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

    // --- Ranges --------------------------------------------------------------
    // A stored value that breaks its key's range is reset: the key is removed,
    // so readers get their default, the log says so and a save is asked for.
    // True if the key was reset. An int range refuses float entries; a float
    // range takes ints and refuses NaN and infinities.
    struct IntRange { int min, max; };
    struct FloatRange { float min, max; };
    bool ResetOutside(const std::string& key, IntRange range);
    bool ResetOutside(const std::string& key, FloatRange range);

    // --- Persistence ---------------------------------------------------------
    // Replaces the store with the file's contents and removes temporary files
    // that killed saves left behind. A missing file gives an empty store and
    // true. A file that cannot be read or is damaged (not JSON, truncated,
    // wrong shape; a folder in its place) gives an empty store and false, and
    // is renamed to "<file>.damaged-<n>" with the first n not yet taken, so
    // earlier ones are never overwritten. If it cannot be moved aside the
    // store stops saving for the run rather than overwrite it.
    bool Load();
    // Asks for the changes so far to be written at the end of this frame.
    void Save();
    // The frame is over: writes the store if a save was asked for. Atomic, but
    // does not wait for the disk. False if the write failed (asked again at the next one).
    bool EndFrame();
    // Writes every change not yet written and waits until the file is on the
    // disk (fsync of the file and its folder). At exit, at scene changes and
    // when the app goes to the background. False if that failed.
    bool Flush();

    // Where the store's resets, refusals and failed saves are said; null: nowhere.
    void SetLog(std::ostream* log) { log_ = log; }

    const std::filesystem::path& File() const { return file_; }
    // Where the last Load put a damaged or unreadable file; empty if it did not.
    const std::filesystem::path& KeptAside() const { return keptAside_; }
    // Changes not yet written to the file.
    bool Unsaved() const { return changed_; }
    // Counts since construction: whole-store writes, and the fsync calls made.
    int Writes() const { return writes_; }
    int Syncs() const { return syncs_; }

private:
    using Value = std::variant<int, float>;

    void Changed() { changed_ = true; }
    bool Write();
    void Say(const std::string& what) const;
    void KeepAside(const std::string& why);
    void RemoveLeftovers() const;

    std::filesystem::path file_;
    std::filesystem::path keptAside_;
    std::map<std::string, Value> values_;
    std::ostream* log_;
    bool changed_ = false;    // values differ from the file
    bool asked_ = false;      // a save was asked for this frame
    bool unsynced_ = false;   // written, but not yet known to be on the disk
    bool readOnly_ = false;   // the file could not be moved aside: never write over it
    bool failing_ = false;    // the last write failed and that has been said
    int writes_ = 0;
    int syncs_ = 0;
};

}  // namespace eng
