#pragma once
// The desktop's stand-in for the phone's advert host. A rewarded advert puts
// up an overlay that counts down in real time and then reports itself
// watched through the bridge's reverse call, unless the user skips it; any
// other advert shows a brief banner and reports nothing. The window draws the
// overlay from the state below and routes its Watch and Skip buttons here.

#include <string>
#include <vector>

#include "engine/host/Host.h"

namespace eng {

class AdSimulator : public Host {
public:
    struct Config {
        std::vector<std::string> rewarded;  ///< methods that show a rewarded advert
        std::string replyEntity;            ///< where a watched advert is reported ...
        std::string replyOperation;         ///< ... and with which operation
        float rewardedSeconds = 3;          ///< countdown of a rewarded advert, real seconds
        float bannerSeconds = 1.5f;         ///< how long a banner stays, real seconds
    };

    explicit AdSimulator(Config config);

    void Call(const std::string& method) override;
    /// Counts the overlay and the banner down; a finished countdown reports the advert watched.
    void Update(float realDt) override;
    /// While a rewarded advert is on show.
    bool CoversGame() const override { return Showing(); }

    /// Every method called so far, in call order.
    const std::vector<std::string>& Calls() const { return calls_; }

    // The rewarded overlay
    bool Showing() const { return !showing_.empty(); }
    /// The method of the advert on show; empty when none is.
    const std::string& ShowingMethod() const { return showing_; }
    /// Real seconds until it counts as watched; 0 when none is on show.
    float SecondsLeft() const { return secondsLeft_; }
    /// The countdown a rewarded advert starts with, real seconds.
    float RewardedSeconds() const { return config_.rewardedSeconds; }
    /// Watched to the end now: reported at once. Nothing when none is on show.
    void Watch();
    /// Closed without the reward. Nothing when none is on show.
    void Skip();

    // The banner of an advert without a reward
    bool BannerShowing() const { return !banner_.empty(); }
    /// The method of the banner on show; empty when none is.
    const std::string& BannerMethod() const { return banner_; }

private:
    bool IsRewarded(const std::string& method) const;

    Config config_;
    std::vector<std::string> calls_;
    std::string showing_;
    float secondsLeft_ = 0;
    std::string banner_;
    float bannerLeft_ = 0;
};

}  // namespace eng
