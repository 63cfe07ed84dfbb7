/*
 * Turns a run's input into script lines by run-length coding. Frame compares the new frame with
 * the line being counted and either lengthens that line or flushes it and starts another. The last
 * line stays in memory until Finish, which the destructor calls too.
 */
#include "app/Recorder.h"

#include <charconv>

#include "app/App.h"

namespace {

// The shortest text that reads back as the same float, so a replay is exact.
std::string Number(float v) {
    char buf[32];
    // to_chars ignores the locale, so the decimal mark is a point whatever the system's language:
    // 0.1f gives "0.1".
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

}  // namespace

Recorder::Recorder(const std::string& file, const Start& start) : file_(file) {
    out_.open(file, std::ios::binary | std::ios::trunc);
    if (!out_) throw RunError("--record: cannot write '" + file + "'");
    out_ << "# a recorded run: brawlstreet --headless --input FILE plays it again\n";
    out_ << "# seed " << start.seed << "\n# scene " << start.scene << "\n# ads " << start.ads << "\n";
    for (const auto& [key, value] : start.settings) out_ << "# setting " << key << ' ' << Number(value) << '\n';
}

// An exception leaving a destructor ends the program, so a write error is reported only when
// Finish was called directly.
Recorder::~Recorder() {
    try {
        Finish();
    } catch (...) {
    }
}

std::string Recorder::HeldTokens(const eng::InputFrame& f) {
    std::string t;
    auto add = [&](const std::string& word) { t += (t.empty() ? "" : " ") + word; };
    if (f.horizontal != 0) add("h=" + Number(f.horizontal));
    if (f.vertical != 0) add("v=" + Number(f.vertical));
    static constexpr std::pair<eng::Key, const char*> kKeys[] = {
        {eng::Key::LeftShift, "shift"}, {eng::Key::J, "j"}, {eng::Key::K, "k"},         {eng::Key::L, "l"},
        {eng::Key::Escape, "esc"},      {eng::Key::I, "i"}, {eng::Key::M, "m"},         {eng::Key::Enter, "enter"},
        {eng::Key::Back, "back"}};
    for (auto [key, word] : kKeys)
        if (f.Held(key)) add(word);
    return t;
}

void Recorder::Frame(const eng::InputFrame& polled, const std::vector<std::string>& otherClicks) {
    std::string events;
    auto add = [&](const std::string& word) { events += " " + word; };
    for (const std::string& c : polled.clicks) add("click=" + c);
    for (const std::string& c : otherClicks) add("click=" + c);
    for (const std::string& h : polled.hostCalls) add("host=" + h);
    for (const std::string& d : polled.deviceEvents) add("device=" + d);
    const std::string held = HeldTokens(polled);
    // Events belong to a line's first frame, so a frame with events opens a new line, while quiet
    // frames may extend a line that has them: a click on Play with h=1, then two frames of h=1,
    // give "3 h=1 click=Play".
    if (count_ > 0 && events.empty() && held == held_) {
        ++count_;
        return;
    }
    Flush();
    held_ = held;
    events_ = events;
    count_ = 1;
}

void Recorder::Flush() {
    if (count_ == 0) return;
    out_ << count_ << (held_.empty() ? "" : " ") << held_ << events_ << '\n';
    count_ = 0;
}

void Recorder::Finish() {
    // A second call, such as the destructor's after an explicit Finish, finds the file closed and
    // does nothing.
    if (!out_.is_open()) return;
    Flush();
    out_.flush();
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok) throw RunError("--record: cannot write '" + file_ + "'");
}
