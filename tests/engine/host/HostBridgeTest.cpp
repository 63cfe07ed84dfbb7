/*
 * Drives HostBridge in both directions: calls go out to the attached host, and messages come back
 * through a queue that TakeMessages empties. The fixture attaches a RecordingHost, which notes its
 * calls and can reply through the bridge, while another host throws from both of its entry points.
 * The tests cover the order of calls and messages, posting from several threads, a bridge without
 * a host, and one host taking another's place.
 */
#include "engine/host/HostBridge.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/host/RecordingHost.h"

using eng::HostBridge;
using eng::HostMessage;
using eng::RecordingHost;

namespace {

// A bridge with a recording host attached, as the game tests use it.
class HostBridgeTest : public ::testing::Test {
protected:
    HostBridgeTest() {
        auto owned = std::make_unique<RecordingHost>();
        // Kept before the move, as the bridge owns the host from then on and the tests still read
        // its calls.
        host = owned.get();
        bridge.SetHost(std::move(owned));
    }
    HostBridge bridge;
    RecordingHost* host = nullptr;
};

// Throws whatever it was told to, from Call and from Update.
class ThrowingHost : public eng::Host {
public:
    explicit ThrowingHost(int kind) : kind_(kind) {}
    void Call(const std::string&) override { Throw(); }
    void Update(float) override { Throw(); }
    int calls = 0;

private:
    // Counts before it throws, so a test can tell a swallowed exception from a call that never
    // reached the host. The int of kind 1 does not derive from std::exception, so a handler for
    // that type alone would let it through.
    void Throw() {
        ++calls;
        if (kind_ == 0) throw std::runtime_error("no advert filled");
        if (kind_ == 1) throw 42;
        throw std::bad_alloc();
    }
    int kind_;
};

}  // namespace

TEST_F(HostBridgeTest, CallsAreRecordedInOrder) {
    bridge.CallHost("PauseAD");
    bridge.CallHost("AddHealthVideo");
    bridge.CallHost("PauseAD");
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"PauseAD", "AddHealthVideo", "PauseAD"}));
    EXPECT_TRUE(bridge.TakeMessages().empty()) << "a plain call completes nothing by itself";
}

TEST(HostBridge, HostExceptionsAreSwallowed) {
    for (int kind = 0; kind < 3; ++kind) {
        HostBridge bridge;
        auto owned = std::make_unique<ThrowingHost>(kind);
        ThrowingHost* host = owned.get();
        bridge.SetHost(std::move(owned));
        EXPECT_NO_THROW(bridge.CallHost("RestartAD")) << kind;
        EXPECT_NO_THROW(bridge.Update(1.0f / 60.0f)) << kind;
        // One from Call and one from Update: the first exception did not stop the bridge from
        // reaching the host again.
        EXPECT_EQ(host->calls, 2);
    }
}

TEST(HostBridge, WithoutHostCallsGoNowhere) {
    HostBridge bridge;
    EXPECT_EQ(bridge.GetHost(), nullptr);
    EXPECT_NO_THROW(bridge.CallHost("PauseAD"));
    EXPECT_NO_THROW(bridge.Update(0.1f));
    bridge.SendMessage("ADManager", "Video_CallBack");
    EXPECT_EQ(bridge.TakeMessages().size(), 1u) << "reverse calls do not need a host";
}

TEST_F(HostBridgeTest, MessagesDrainInArrivalOrderAndLeaveQueueEmpty) {
    bridge.SendMessage("ADManager", "Video_CallBack");
    // A host's reply joins the same queue as messages sent to the bridge directly, and keeps its
    // place between them.
    host->Reply("Player", "StartBrain");
    bridge.SendMessage("游戏管理", "暂停");
    EXPECT_EQ(bridge.TakeMessages(), (std::vector<HostMessage>{{"ADManager", "Video_CallBack"},
                                                               {"Player", "StartBrain"},
                                                               {"游戏管理", "暂停"}}));
    EXPECT_TRUE(bridge.TakeMessages().empty());
    bridge.SendMessage("a", "b");
    EXPECT_EQ(bridge.TakeMessages(), (std::vector<HostMessage>{{"a", "b"}}));
}

TEST_F(HostBridgeTest, MessagesFromOtherThreadsKeepEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            // The entity names the sender and the operation is its running number: "T2" with "17"
            // is the eighteenth message of thread 2.
            for (int i = 0; i < kEach; ++i) bridge.SendMessage("T" + std::to_string(t), std::to_string(i));
        });
    // The main thread drains while the others post.
    std::vector<HostMessage> all;
    // Ends only when all 4 * 500 = 2000 messages have come, so a lost one shows as a test that
    // does not finish.
    while (static_cast<int>(all.size()) < kThreads * kEach) {
        for (auto& m : bridge.TakeMessages()) all.push_back(std::move(m));
        std::this_thread::yield();
    }
    for (auto& th : threads) th.join();

    EXPECT_TRUE(bridge.TakeMessages().empty());
    std::vector<int> next(kThreads, 0);
    for (const auto& m : all) {
        // Reads the single digit after the "T", which is enough for up to ten threads.
        const int t = m.entity[1] - '0';
        // Threads may interleave in any way, but the numbers of one thread have to come up as 0,
        // 1, 2 and so on.
        EXPECT_EQ(m.operation, std::to_string(next[t])) << "thread " << t;
        ++next[t];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST_F(HostBridgeTest, AutoReplyCompletesTheCallThroughTheBridge) {
    host->AutoReply("AddPowerVideo", "ADManager", "Video_CallBack");
    bridge.CallHost("PauseAD");
    EXPECT_TRUE(bridge.TakeMessages().empty());
    bridge.CallHost("AddPowerVideo");
    bridge.CallHost("AddPowerVideo");
    EXPECT_EQ(bridge.TakeMessages(), (std::vector<HostMessage>(2, {"ADManager", "Video_CallBack"})));
    EXPECT_EQ(host->Calls(), (std::vector<std::string>{"PauseAD", "AddPowerVideo", "AddPowerVideo"}));

    // A second reply set for the same method replaces the first: the next call brings one message,
    // not two.
    host->AutoReply("AddPowerVideo", "ADManager", "Other");
    bridge.CallHost("AddPowerVideo");
    EXPECT_EQ(bridge.TakeMessages(), (std::vector<HostMessage>{{"ADManager", "Other"}}));
}

TEST(HostBridge, ReplacedHostIsDetached) {
    HostBridge bridge;
    RecordingHost detached;
    // A reply travels through the bridge, so a host that was never attached has nowhere to send it
    // and throws.
    EXPECT_THROW(detached.Reply("ADManager", "Video_CallBack"), std::logic_error);

    auto first = std::make_unique<RecordingHost>();
    first->AutoReply("AutoAD", "ADManager", "Video_CallBack");
    bridge.SetHost(std::move(first));
    auto second = std::make_unique<RecordingHost>();
    RecordingHost* current = second.get();
    bridge.SetHost(std::move(second));
    bridge.CallHost("AutoAD");
    EXPECT_EQ(current->Calls(), std::vector<std::string>{"AutoAD"});
    EXPECT_TRUE(bridge.TakeMessages().empty()) << "the old host's auto reply is gone with it";
}
