/*
 * Passes calls to the one host it owns and queues the host's messages under a mutex until
 * TakeMessages collects them.
 */
#include "engine/host/HostBridge.h"

#include <utility>

namespace eng {

HostBridge::~HostBridge() { SetHost(nullptr); }

void HostBridge::SetHost(std::unique_ptr<Host> host) {
    // The old host loses its pointer before the move destroys it, so its destructor finds Bridge()
    // null.
    if (host_) host_->bridge_ = nullptr;
    host_ = std::move(host);
    if (host_) host_->bridge_ = this;
}

void HostBridge::CallHost(const std::string& method) {
    if (!host_) return;
    try {
        host_->Call(method);
    } catch (...) {
        // Advert failures are not the game's business.
    }
}

void HostBridge::Update(float realDt) {
    if (!host_) return;
    try {
        host_->Update(realDt);
    } catch (...) {
    }
}

void HostBridge::SendMessage(std::string entity, std::string operation) {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({std::move(entity), std::move(operation)});
}

std::vector<HostMessage> HostBridge::TakeMessages() {
    std::vector<HostMessage> taken;
    std::lock_guard lock(queueMutex_);
    // Swapping keeps the lock short; later messages wait for the next call.
    taken.swap(queue_);
    return taken;
}

}  // namespace eng
