#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/ScriptError.h"

namespace eng {

// Input read from a text script, for tests and replays. Parsed whole before
// the first frame, so a bad script fails before anything runs.
//
// One segment per line: a frame count, then what is held for those frames:
//   h=<-1..1>  v=<-1..1>  shift j k l esc i m
//   enter back   (a menu's confirm and back, as Enter/pad A and Backspace/pad B)
//   click=<entity>  host=<entity>.<operation>   (fire on the segment's first frame only)
//   device=focuslost|padunplugged   (the window lost focus, the only pad went; first frame only)
//   app=background|foreground|lowmemory  render=reset   (likewise; see SystemEvent.h)
// "#" comments to the end of the line; blank lines are skipped; a line with a
// count alone holds nothing. Entity names may be any UTF-8 without spaces.
//   60 h=1 shift   # run right for a second
//   1  click=升级按钮
//   30
//
// A replay's header, before the first segment, says how the run began; the
// runner applies it unless a flag says otherwise:
//   # seed 42          # scene Stage1         # ads simulate
//   # setting HitPause 0   (a setting-store value, applied to that run only)
class ScriptedInput : public InputSource {
public:
    struct Header {
        std::optional<uint64_t> seed;
        std::optional<std::string> scene;
        std::optional<std::string> ads;
        std::vector<std::pair<std::string, float>> settings;
    };

    // Throw ScriptError naming the file and, for a bad line, the line.
    static ScriptedInput Parse(std::string_view text, std::string_view fileName);
    static ScriptedInput LoadFile(const std::filesystem::path& path);

    // Plays one frame per call; past the end it adds nothing.
    void Poll(InputFrame& into) override;

    int TotalFrames() const { return totalFrames_; }
    bool Finished() const { return segment_ >= segments_.size(); }  // every frame has been played
    // Script line of the segment the last Poll played; 0 before the first Poll and past the end.
    int CurrentLine() const { return currentLine_; }
    // 1-based number of the frame the last Poll played (counting on past the end); 0 before the first.
    int CurrentFrame() const { return playedFrames_; }
    const std::string& FileName() const { return fileName_; }
    const Header& GetHeader() const { return header_; }

private:
    struct Segment {
        int line = 0;
        int frames = 0;
        InputFrame state;  // axes and keys for every frame; clicks, host calls and system events for the first
    };

    std::string fileName_;
    Header header_;
    std::vector<Segment> segments_;
    int totalFrames_ = 0;
    std::size_t segment_ = 0;  // the segment the next Poll plays
    int frameInSegment_ = 0;
    int playedFrames_ = 0;
    int currentLine_ = 0;
};

}  // namespace eng
