#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/HostMessage.h"

namespace eng {

// Test host: records every call; tests complete calls by hand with Reply, or
// let chosen methods complete at once with AutoReply (headless instant adverts).
class RecordingHost : public Host {
public:
    void Call(const std::string& method) override;

    // Every method called so far, in call order.
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // Posts a reverse call through the bridge this host is attached to.
    // Throws std::logic_error when not attached.
    void Reply(std::string entity, std::string operation);
    // From now on, each call of `method` is answered at once with
    // Reply(entity, operation). A second AutoReply for the same method replaces it.
    void AutoReply(std::string method, std::string entity, std::string operation);

private:
    std::vector<std::string> calls_;
    std::map<std::string, HostMessage> autoReplies_;
};

}  // namespace eng
