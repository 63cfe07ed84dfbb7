/*
 * Notes each method called and, when one has a canned answer, sends it within the same call
 * through the attached bridge.
 */
#include "engine/host/RecordingHost.h"

#include <stdexcept>
#include <utility>

#include "engine/host/HostBridge.h"

namespace eng {

void RecordingHost::Call(const std::string& method) {
    calls_.push_back(method);
    // The call is already recorded, so it stays in calls_ even if Reply throws for want of a
    // bridge.
    if (const auto it = autoReplies_.find(method); it != autoReplies_.end())
        Reply(it->second.entity, it->second.operation);
}

void RecordingHost::Reply(std::string entity, std::string operation) {
    // A reply nobody can receive is a broken test, not something to ignore.
    if (!Bridge()) throw std::logic_error("RecordingHost::Reply: host is not attached to a bridge");
    Bridge()->SendMessage(std::move(entity), std::move(operation));
}

void RecordingHost::AutoReply(std::string method, std::string entity, std::string operation) {
    autoReplies_[std::move(method)] = HostMessage{std::move(entity), std::move(operation)};
}

}  // namespace eng
