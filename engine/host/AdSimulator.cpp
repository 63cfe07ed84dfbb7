/*
 * Plays the advert host by keeping the name of the rewarded advert and of the banner, where an
 * empty name means none is on show. Call starts a countdown, Update runs both down, and Watch ends
 * the rewarded one with a message queued on the attached bridge.
 */
#include "engine/host/AdSimulator.h"

#include <algorithm>
#include <utility>

#include "engine/host/HostBridge.h"

namespace eng {

AdSimulator::AdSimulator(Config config) : config_(std::move(config)) {}

bool AdSimulator::IsRewarded(const std::string& method) const {
    return std::find(config_.rewarded.begin(), config_.rewarded.end(), method) != config_.rewarded.end();
}

void AdSimulator::Call(const std::string& method) {
    calls_.push_back(method);
    if (IsRewarded(method)) {
        // A new request takes the place of one still on show, as on the phone.
        showing_ = method;
        secondsLeft_ = config_.rewardedSeconds;
    } else {
        banner_ = method;
        bannerLeft_ = config_.bannerSeconds;
    }
}

void AdSimulator::Update(float realDt) {
    if (BannerShowing()) {
        bannerLeft_ -= realDt;
        if (bannerLeft_ <= 0) banner_.clear();
    }
    if (Showing()) {
        secondsLeft_ -= realDt;
        if (secondsLeft_ <= 0) Watch();
    }
}

void AdSimulator::Watch() {
    // showing_ is cleared before the message goes out, so a second Watch ends here and reports
    // nothing.
    if (!Showing()) return;
    showing_.clear();
    secondsLeft_ = 0;
    if (HostBridge* bridge = Bridge()) bridge->SendMessage(config_.replyEntity, config_.replyOperation);
}

void AdSimulator::Skip() {
    showing_.clear();
    secondsLeft_ = 0;
}

}  // namespace eng
