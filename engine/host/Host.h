#pragma once

#include <string>

namespace eng {

class HostBridge;

// What runs the game: the Android activity, a desktop advert simulator, or a
// recording host in tests. Attached to one HostBridge at a time, through
// which it posts its reverse calls.
class Host {
public:
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    virtual ~Host() = default;

    // A named host method without arguments ("PauseAD", "AddHealthVideo", ...).
    virtual void Call(const std::string& method) = 0;
    // Once per frame on the main thread; realDt in seconds of real time.
    virtual void Update(float /*realDt*/) {}
    // True while the host shows something full-screen (a rewarded advert):
    // the game does not advance behind it, as a phone pauses the app.
    virtual bool CoversGame() const { return false; }

protected:
    // The bridge this host is attached to; null while detached.
    HostBridge* Bridge() const { return bridge_; }

private:
    friend class HostBridge;
    HostBridge* bridge_ = nullptr;
};

}  // namespace eng
