#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/Host.h"
#include "engine/host/HostMessage.h"

namespace eng {

// The game's two-way line to its host. Calls out go straight to the host on
// the main thread; calls back may come from any thread (JNI) and wait in a
// queue until the main thread takes them.
class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    ~HostBridge();

    // --- Host (main thread) --------------------------------------------------
    // Replaces the current host, which is detached and destroyed. Null: no
    // host, calls go nowhere.
    void SetHost(std::unique_ptr<Host> host);
    Host* GetHost() const { return host_.get(); }
    // True while the host covers the game (Host::CoversGame); false without a host.
    bool HostCoversGame() const { return host_ && host_->CoversGame(); }

    // Calls a host method. Whatever the host throws is swallowed: an advert
    // that fails must never stop the game.
    void CallHost(const std::string& method);
    // Forwards the frame's real time (seconds) to the host, swallowing errors too.
    void Update(float realDt);

    // --- Reverse calls -------------------------------------------------------
    // Any thread. Queued in arrival order.
    void SendMessage(std::string entity, std::string operation);
    // Main thread: everything queued so far, oldest first; the queue is left empty.
    std::vector<HostMessage> TakeMessages();

private:
    std::unique_ptr<Host> host_;
    std::mutex queueMutex_;  // the only lock: it guards the thread boundary
    std::vector<HostMessage> queue_;
};

}  // namespace eng
