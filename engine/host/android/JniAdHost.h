#pragma once
// The phone's advert host: calls the Java bridge class by JNI to show an
// advert by name, and takes the bridge's answers, which may come on any Java
// thread, into a queue that Update hands to the game's bridge on the main
// thread. Each request earns at most one reward: an answer counts only while
// a request of its name is outstanding. A Java exception from the provider
// fails the advert with a log line; it never reaches the game.

#include <jni.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace eng {

class JniAdHost : public Host {
public:
    struct Config {
        std::string bridgeClass = "com/brawlstreet/game/AdvertBridge";  ///< JNI name of the bridge
        std::vector<std::string> rewarded;  ///< methods whose watched answer earns the reward
        std::string replyEntity;            ///< where a reward is reported ...
        std::string replyOperation;         ///< ... and with which operation
        /// Where failures are told; default: SDL's log (logcat on the phone).
        std::function<void(const std::string&)> log;
    };

    /// Results as the bridge sends them (AdvertBridge.WATCHED, ...).
    static constexpr jint kWatched = 1, kSkipped = 0, kFailed = -1;

    /// Finds the bridge class on the calling thread (one that can see the
    /// app's classes) and takes its native method. Throws std::runtime_error
    /// when the class or its methods are missing. One host lives at a time:
    /// answers go to the newest.
    JniAdHost(JavaVM* vm, Config config);
    ~JniAdHost() override;

    /// Shows the advert `method` through the bridge; returns when the Java call does.
    void Call(const std::string& method) override;
    /// Main thread: hands the rewards answered since the last call to the game's bridge.
    void Update(float realDt) override;
    /// While a rewarded advert is unanswered: the game stands still behind it.
    bool CoversGame() const override;

    /// An answer from Java, any thread.
    void Answer(const std::string& name, jint result);

private:
    /// The calling thread's JNI environment; attaches a thread that has none.
    JNIEnv* Env() const;
    void Log(const std::string& line) const;
    /// Takes one outstanding request of `name`; false when there is none.
    bool TakeRequest(const std::string& name);
    bool IsRewarded(const std::string& name) const;

    JavaVM* vm_;
    Config config_;
    jclass bridge_ = nullptr;  // a global reference
    jmethodID show_ = nullptr;

    mutable std::mutex mutex_;  // guards what Java threads touch
    std::map<std::string, int> outstanding_;
    std::vector<std::string> rewards_;
};

}  // namespace eng
