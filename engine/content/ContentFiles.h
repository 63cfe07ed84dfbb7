#pragma once
// The game's content files. Every content read (scenes, templates, animators,
// art, sounds) goes through here, over SDL's file streams, so the same code
// reads a folder on disk or, on Android, the APK's assets. Assets cannot be
// listed: what a folder holds comes from its index, `index.txt`, one path
// relative to the root a line, which the build writes beside the content.
//
//     ContentFiles files(ContentFiles::FindRoot(flagDir));   // once, at start
//     for (const std::string& f : files.List("scenes", ".json"))
//         Use(files.Read(f), files.PathOf(f));
//
// Every read refuses a file larger than its limit before reading any of it,
// and every failure is a ContentError naming the file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace eng {

class ContentFiles {
public:
    /// The index's own name, at the root.
    static constexpr const char* kIndexName = "index.txt";
    /// Largest content file read (bytes). The biggest shipped file is a few
    /// tens of kilobytes; a parser holds many times a file's size in memory.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;
    /// Largest index read (bytes).
    static constexpr size_t kMaxIndexBytes = size_t{1} << 20;

    /// The content under `root` (a folder; "" is the APK's assets on
    /// Android). Reads the root's index. A desktop folder without one (a
    /// folder made by hand for --content) is listed instead. Throws
    /// ContentError when there is neither.
    explicit ContentFiles(std::string root);
    /// Content whose index is given (tests, tools).
    ContentFiles(std::string root, std::vector<std::string> index);

    /// The folder as given, without a trailing '/'.
    const std::string& Root() const { return root_; }
    /// The path of `rel` under the root: what SDL opens and messages name.
    std::string PathOf(std::string_view rel) const;
    /// Every file, sorted, relative to the root with '/' separators.
    const std::vector<std::string>& Index() const { return index_; }
    /// Whether the index holds `rel`.
    bool Has(std::string_view rel) const;
    /// The files directly in `folder` ("scenes") whose names end in `ext`
    /// (".json"), sorted, relative to the root.
    std::vector<std::string> List(std::string_view folder, std::string_view ext) const;
    /// The whole of `rel`. Throws ContentError for a file the index lacks, one
    /// that cannot be read, or one over `maxBytes`.
    std::string Read(std::string_view rel, size_t maxBytes = kMaxFileBytes) const;

    /// The whole file at `path` (outside content too: system fonts, scripts),
    /// through the same stream. `label` names it in errors. Throws ContentError.
    static std::string ReadPath(const std::string& path, const std::string& label,
                                size_t maxBytes = kMaxFileBytes);
    /// A read stream over `path`, or null: for readers that take a stream
    /// (fonts). The caller closes it.
    static SDL_RWops* Open(const std::string& path);

    /// Where the content is, resolved once at start: `flag` (--content) when
    /// given; else `content/` beside the executable (a build folder); else
    /// the installed `../share/brawlstreet` beside it; else, on Android, the
    /// assets (""). Throws ContentError when none holds an index (or `flag`
    /// is not a folder).
    static std::string FindRoot(const std::optional<std::string>& flag = std::nullopt);
    /// The candidate roots beside `exeDir` (the executable's folder), in order.
    static std::vector<std::string> RootsBeside(const std::string& exeDir);
    /// The game's content found by FindRoot() with no flag, read on first use
    /// (tools and tests that need the shipped content). Throws ContentError.
    static const ContentFiles& Shipped();

    /// The index text for `files`: one path a line, sorted.
    static std::string IndexText(std::vector<std::string> files);
    /// Parses index text; `label` names it in errors. Blank lines are skipped;
    /// a path that is absolute or climbs out with ".." is an error.
    static std::vector<std::string> ParseIndex(std::string_view text, const std::string& label);

private:
    std::string root_;
    std::vector<std::string> index_;
};

}  // namespace eng
