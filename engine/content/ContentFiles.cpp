/*
 * Gives read access to the content files under one root, through a sorted list of relative paths
 * that the constructors fill. The list comes from the caller, from the index file when it opens,
 * or else from walking the folder, and Has, List and Read go by it rather than by the disk. Read
 * turns a listed path into a full one and passes it to ReadPath, which caps the size. FindRoot
 * picks the root for Shipped, the instance shared by the whole program.
 */
#include "engine/content/ContentFiles.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <system_error>

#ifndef __ANDROID__
#include <filesystem>
#endif

#include "engine/content/ContentError.h"

namespace eng {

namespace {

// Stops at one character, so the root folder / survives: data// becomes data, but / stays as it
// is.
std::string WithoutTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string Join(const std::string& root, std::string_view rel) {
    if (root.empty()) return std::string(rel);  // APK assets are named from their root
    std::string p = root;
    if (p.back() != '/') p += '/';
    p += rel;
    return p;
}

struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

bool CanOpen(const std::string& path) {
    std::unique_ptr<SDL_RWops, RwCloser> rw(SDL_RWFromFile(path.c_str(), "rb"));
    return rw != nullptr;
}

#ifndef __ANDROID__
// A folder without an index: what the build would have written for it.
std::optional<std::vector<std::string>> ListFolder(const std::string& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return std::nullopt;
    std::vector<std::string> files;
    // Failing to open or advance the iterator ends the loop with ec set, so a partial listing is
    // thrown away below.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
    if (ec) throw ContentError(root, "", "", "cannot list the folder: " + ec.message());
    return files;
}
#endif

}  // namespace

ContentFiles::ContentFiles(std::string root) : root_(WithoutTrailingSlash(std::move(root))) {
    const std::string indexPath = PathOf(kIndexName);
    if (CanOpen(indexPath)) {
        // A malformed index is an error too: its exception leaves the constructor instead of
        // falling back to the folder.
        index_ = ParseIndex(ReadPath(indexPath, indexPath, kMaxIndexBytes), indexPath);
        return;
    }
#ifndef __ANDROID__
    // An empty root means the working directory here, since an empty path is no directory.
    if (auto listed = ListFolder(root_.empty() ? "." : root_)) {
        index_ = std::move(*listed);
        std::sort(index_.begin(), index_.end());
        return;
    }
#endif
    throw ContentError(indexPath, "", "", "no content here (neither an index nor a folder)");
}

ContentFiles::ContentFiles(std::string root, std::vector<std::string> index)
    : root_(WithoutTrailingSlash(std::move(root))), index_(std::move(index)) {
    std::sort(index_.begin(), index_.end());
}

std::string ContentFiles::PathOf(std::string_view rel) const { return Join(root_, rel); }

bool ContentFiles::Has(std::string_view rel) const { return std::binary_search(index_.begin(), index_.end(), rel); }

std::vector<std::string> ContentFiles::List(std::string_view folder, std::string_view ext) const {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    for (const std::string& f : index_) {
        if (f.size() <= prefix.size() + ext.size() || f.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view name = std::string_view(f).substr(prefix.size());
        if (name.find('/') == std::string_view::npos && name.ends_with(ext)) out.push_back(f);
    }
    return out;  // the index is sorted, so this is too
}

std::string ContentFiles::Read(std::string_view rel, size_t maxBytes) const {
    const std::string path = PathOf(rel);
    // Checked against the index first, so a file on disk but not listed is refused as well.
    if (!Has(rel)) throw ContentError(path, "", "", "no such content file");
    return ReadPath(path, path, maxBytes);
}

SDL_RWops* ContentFiles::Open(const std::string& path) { return SDL_RWFromFile(path.c_str(), "rb"); }

std::string ContentFiles::ReadPath(const std::string& path, const std::string& label, size_t maxBytes) {
    std::unique_ptr<SDL_RWops, RwCloser> rw(Open(path));
    if (!rw) throw ContentError(label, "", "", "cannot open the file");
    const auto tooBig = [&] {
        return ContentError(label, "", "", "larger than " + std::to_string(maxBytes) + " bytes; refused unread");
    };
    // The size first, so a huge file costs nothing; streams that cannot tell
    // are still stopped one byte past the limit.
    const Sint64 size = SDL_RWsize(rw.get());
    // SDL gives a negative size when it cannot tell, which passes this test and is left to the
    // loop.
    if (size > static_cast<Sint64>(maxBytes)) throw tooBig();
    std::string text;
    text.reserve(size > 0 ? static_cast<size_t>(size) : 0);
    char buffer[16384];
    for (;;) {
        const size_t got = SDL_RWread(rw.get(), buffer, 1, sizeof buffer);
        if (got == 0) break;
        text.append(buffer, got);
        if (text.size() > maxBytes) throw tooBig();
    }
    // A read of 0 bytes means the end or an error alike, so a total that differs from the size
    // told up front is taken as a failure.
    if (size >= 0 && text.size() != static_cast<size_t>(size))
        throw ContentError(label, "", "", std::string("cannot read the file: ") + SDL_GetError());
    return text;
}

std::vector<std::string> ContentFiles::RootsBeside(const std::string& exeDir) {
    const std::string dir = WithoutTrailingSlash(exeDir);
    return {Join(dir, "content"), Join(dir, "../share/brawlstreet")};
}

// A given folder wins and need not hold an index; without one, the first folder from RootsBeside
// whose index opens is taken.
std::string ContentFiles::FindRoot(const std::optional<std::string>& flag) {
#ifdef __ANDROID__
    (void)flag;
    return "";  // the APK's assets
#else
    if (flag) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*flag, ec)) throw ContentError(*flag, "", "", "--content: no such folder");
        return WithoutTrailingSlash(*flag);
    }
    std::vector<std::string> tried;
    // SDL hands over this string, which must be released with SDL_free; null leaves nothing tried,
    // and the message then says nowhere.
    if (char* base = SDL_GetBasePath()) {
        const std::string exeDir = base;
        SDL_free(base);
        for (const std::string& root : RootsBeside(exeDir)) {
            if (CanOpen(Join(root, kIndexName))) return root;
            tried.push_back(root);
        }
    }
    std::string where;
    for (const std::string& t : tried) where += (where.empty() ? "" : ", ") + t;
    throw ContentError(kIndexName, "", "",
                       "the game's content was not found (looked in " + (where.empty() ? "nowhere" : where) +
                           "); give --content DIR");
#endif
}

const ContentFiles& ContentFiles::Shipped() {
    // Built on the first call; if that throws, the next call tries again.
    static const ContentFiles files(FindRoot());
    return files;
}

// Writes the form ParseIndex reads: one path per line, in sorted order, each with a newline.
std::string ContentFiles::IndexText(std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    std::string text;
    for (const std::string& f : files) text += f + '\n';
    return text;
}

std::vector<std::string> ContentFiles::ParseIndex(std::string_view text, const std::string& label) {
    std::vector<std::string> files;
    int lineNo = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        at = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Paths stay under the root, whatever the index says.
        const bool climbs = line == ".." || line.starts_with("../") || line.find("/../") != std::string::npos ||
                            line.ends_with("/..");
        // Only whole .. steps count as climbing: a/../b is refused, while ..a passes.
        if (line.front() == '/' || line.find('\\') != std::string::npos || climbs)
            throw ContentError(label, "", "", "line " + std::to_string(lineNo) + ": not a path inside the content: '" +
                                                  line + "'");
        files.push_back(std::move(line));
    }
    std::sort(files.begin(), files.end());
    // unique drops only neighbouring repeats, so it has to follow the sort.
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

}  // namespace eng
