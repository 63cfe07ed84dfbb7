// The JNI advert host against a real JVM: the Java bridge and a scripted
// provider, compiled by the build, driven through the real JNI calls.

#include <gtest/gtest.h>

#include <jni.h>

#include <cstdarg>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/host/HostBridge.h"
#include "engine/host/android/JniAdHost.h"
#include "engine/scene/World.h"
#include "game/flow/ADManager.h"

using eng::HostMessage;
using eng::JniAdHost;

namespace {

// The message that a reward arrives as. Config() gives the same pair to the host, so what is sent
// and what is expected stay in step.
const HostMessage kReward{"ADManager", "Video_CallBack"};

// One JVM for the whole process: a JVM cannot be made twice.
JavaVM* Jvm() {
    // Runs once, on first use. If the JVM cannot be made, the null is kept and returned to later
    // callers without another try.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + BRAWL_ADVERT_JAR;
        // The options point into classPath, which has to live until JNI_CreateJavaVM returns.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xrs"), nullptr},  // signals stay the test runner's
                                  {const_cast<char*>("-Xmx64m"), nullptr},
                                  {const_cast<char*>("-XX:+UseSerialGC"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// A JNIEnv belongs to one thread. GetEnv attaches nothing and gives null on a thread the JVM does
// not know, so this and the helpers built on it are for the thread that made the JVM, which is
// attached by that.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// Calls a static method of the scripted provider; fails the test on a Java exception.
void Provider(const char* method, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass c = env->FindClass("com/brawlstreet/game/ScriptedAdvertProvider");
    // A fatal assertion returns from this helper only; the test that called it runs on with the
    // failure recorded.
    ASSERT_TRUE(c) << "the test provider is not on the class path";
    jmethodID m = env->GetStaticMethodID(c, method, signature);
    ASSERT_TRUE(m) << method;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(c, m, args);
    va_end(args);
    // Noted first, because ExceptionDescribe also clears the pending exception. Clearing it leaves
    // the thread fit for the JNI calls that follow.
    const bool threw = env->ExceptionCheck();
    if (threw) env->ExceptionDescribe();
    env->DeleteLocalRef(c);
    ASSERT_FALSE(threw) << method;
}

// Sets how the provider answers from here on, so it comes before the request it is meant for. The
// local reference is deleted by hand because this thread does not return to Java, which would
// otherwise free it.
void Install(const char* mode) {
    jstring m = Env()->NewStringUTF(mode);
    Provider("install", "(Ljava/lang/String;)V", m);
    Env()->DeleteLocalRef(m);
}

// Counts from the latest Install: the table test below expects 1 in each round, though its rounds
// share one JVM.
int Shown() {
    JNIEnv* env = Env();
    jclass c = env->FindClass("com/brawlstreet/game/ScriptedAdvertProvider");
    const int n = env->CallStaticIntMethod(c, env->GetStaticMethodID(c, "shown", "()I"));
    env->DeleteLocalRef(c);
    return n;
}

// Each test has its own bridge, host and log, but the JVM and its static Java state are shared by
// the whole process. A test that needs a provider therefore installs its own mode first.
class JniAdHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Jvm()) << "JNI_CreateJavaVM failed";
        auto host = std::make_unique<JniAdHost>(Jvm(), Config());
        host_ = host.get();
        bridge_.SetHost(std::move(host));
    }
    JniAdHost::Config Config() {
        JniAdHost::Config c;
        c.rewarded = {"AddHealthVideo", "AddPowerVideo"};
        c.replyEntity = kReward.entity;
        c.replyOperation = kReward.operation;
        c.log = [this](const std::string& line) { log_.push_back(line); };
        return c;
    }
    // What the game's next frame receives.
    std::vector<HostMessage> NextFrame() {
        // Update has to come first: it is the step in which the host hands its collected answers
        // to the bridge. TakeMessages alone would find nothing.
        bridge_.Update(1 / 60.0f);
        return bridge_.TakeMessages();
    }

    eng::HostBridge bridge_;
    JniAdHost* host_ = nullptr;
    std::vector<std::string> log_;
};

}  // namespace

TEST_F(JniAdHostTest, AnswersAtOnceReachTheGameAtTheNextFrame) {
    struct Case {
        const char* mode;
        const char* method;
        size_t rewards;
    } cases[] = {
        {"watch", "AddHealthVideo", 1},
        {"skip", "AddHealthVideo", 0},
        {"fail", "AddPowerVideo", 0},
        {"watch", "PauseAD", 0},  // watched, but nothing to reward
        {"twice", "AddHealthVideo", 1},
    };
    // One host serves all the cases in turn, so an answer left over from one would show up as an
    // extra reward in the next.
    for (const Case& c : cases) {
        Install(c.mode);
        bridge_.CallHost(c.method);
        EXPECT_EQ(Shown(), 1) << c.mode;
        EXPECT_TRUE(bridge_.TakeMessages().empty()) << "handed over only at the next frame";
        EXPECT_EQ(NextFrame(), std::vector<HostMessage>(c.rewards, kReward)) << c.mode << " " << c.method;
        EXPECT_TRUE(NextFrame().empty()) << c.mode;
    }
    // Only the "fail" case leaves a line; a skipped advert is an ordinary outcome and is not
    // logged.
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_NE(log_.at(0).find("'AddPowerVideo' could not be shown"), std::string::npos) << log_.at(0);
}

TEST_F(JniAdHostTest, LaterAnswersCountOncePerRequest) {
    Install("hold");
    bridge_.CallHost("PauseAD");
    EXPECT_FALSE(bridge_.HostCoversGame()) << "only a rewarded advert stops the game";
    // Settles the PauseAD request, so that only the two rewarded ones are held when the next
    // answer is given.
    Provider("answerHeld", "(I)V", JniAdHost::kSkipped);
    bridge_.CallHost("AddHealthVideo");
    bridge_.CallHost("AddHealthVideo");
    EXPECT_TRUE(bridge_.HostCoversGame());
    EXPECT_TRUE(NextFrame().empty());
    // One call answers everything held, here both requests. The game is uncovered at once, while
    // the rewards wait for the next frame.
    Provider("answerHeld", "(I)V", JniAdHost::kWatched);
    EXPECT_FALSE(bridge_.HostCoversGame());
    EXPECT_EQ(NextFrame(), std::vector<HostMessage>(2, kReward)) << "two requests, two rewards";
    // This must leave no credit behind. The next request is skipped, so a reward in the last frame
    // could only come from here.
    Provider("answerHeld", "(I)V", JniAdHost::kWatched);  // nothing held any more
    bridge_.CallHost("AddHealthVideo");
    Provider("answerHeld", "(I)V", JniAdHost::kSkipped);
    EXPECT_TRUE(NextFrame().empty());
}

TEST_F(JniAdHostTest, AnswersFromAnotherJavaThreadAreQueued) {
    Install("thread");
    for (int i = 0; i < 20; ++i) bridge_.CallHost("AddPowerVideo");
    // Waits for the provider's threads, so that all 20 answers are in before the single frame that
    // collects them.
    Provider("join", "()V");
    EXPECT_EQ(NextFrame(), std::vector<HostMessage>(20, kReward));
}

TEST_F(JniAdHostTest, AThreadTheJvmHasNeverSeenIsAttached) {
    Install("watch");
    // Goes to the host directly, from a native thread that has no JNIEnv yet. The host has to
    // attach it before it can call into Java.
    std::thread caller([&] { host_->Call("AddHealthVideo"); });
    caller.join();
    EXPECT_EQ(NextFrame(), std::vector<HostMessage>{kReward});
}

TEST_F(JniAdHostTest, AnswersForNamesNeverAskedForAreDropped) {
    Install("hold");
    bridge_.CallHost("AddHealthVideo");
    jstring name = Env()->NewStringUTF("AddPowerVideo");
    // A rewarded name, but with no request open for it, so it earns nothing. The held request for
    // the other name must still be good for its own reward afterwards.
    Provider("answerUnasked", "(Ljava/lang/String;)V", name);
    Env()->DeleteLocalRef(name);
    EXPECT_TRUE(NextFrame().empty());
    Provider("answerHeld", "(I)V", JniAdHost::kWatched);
    EXPECT_EQ(NextFrame(), std::vector<HostMessage>{kReward});
}

TEST_F(JniAdHostTest, AnswersAfterTheHostIsGoneAreDropped) {
    Install("hold");
    bridge_.CallHost("AddHealthVideo");
    // Takes the host away while Java still holds its request, so the answer below arrives with
    // nobody to receive it.
    bridge_.SetHost(nullptr);
    Provider("answerHeld", "(I)V", JniAdHost::kWatched);
    EXPECT_TRUE(NextFrame().empty());
    // A new host does not take the old one's answers either.
    bridge_.SetHost(std::make_unique<JniAdHost>(Jvm(), Config()));
    EXPECT_TRUE(NextFrame().empty());
}

TEST_F(JniAdHostTest, AProviderThatThrowsFailsTheAdvertWithALogLine) {
    Install("throw");
    bridge_.CallHost("AddHealthVideo");
    EXPECT_FALSE(Env()->ExceptionCheck()) << "the exception was cleared";
    EXPECT_TRUE(NextFrame().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("advert 'AddHealthVideo' failed: java.lang.IllegalStateException: no network for AddHealthVideo"),
              std::string::npos)
        << log_[0];
    Install("watch");  // Java and the host are still in working order
    bridge_.CallHost("AddHealthVideo");
    EXPECT_EQ(NextFrame(), std::vector<HostMessage>{kReward});
}

TEST_F(JniAdHostTest, NoProviderFailsEveryAdvert) {
    JNIEnv* env = Env();
    jclass c = env->FindClass("com/brawlstreet/game/AdvertBridge");
    // Null takes away whatever provider an earlier test left installed in the shared JVM.
    env->CallStaticVoidMethod(c, env->GetStaticMethodID(c, "setProvider", "(Lcom/brawlstreet/game/AdvertProvider;)V"),
                              nullptr);
    env->DeleteLocalRef(c);
    bridge_.CallHost("AddHealthVideo");
    EXPECT_TRUE(NextFrame().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not be shown"), std::string::npos);
}

TEST_F(JniAdHostTest, AMissingBridgeClassIsAClearError) {
    // Only the class name differs from the working settings, so the error can have no other cause.
    JniAdHost::Config c = Config();
    c.bridgeClass = "com/brawlstreet/game/NoSuchBridge";
    try {
        JniAdHost host(Jvm(), c);
        FAIL() << "made a host without its bridge";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no Java class com/brawlstreet/game/NoSuchBridge"), std::string::npos) << e.what();
    }
    // A failed class lookup raises a Java exception. Left pending, it would upset the next JNI
    // calls on this thread, which later tests share.
    EXPECT_FALSE(Env()->ExceptionCheck());
}

// The whole way round, as the app runs it: the game asks through its advert
// bridge, the Java provider answers (twice, from its own thread), and the
// game's reward action runs once, on the game's thread, at a later frame.
TEST(JniAdHostGame, AWatchedAdvertGrantsItsRewardOnce) {
    ASSERT_TRUE(Jvm());
    // Reset is given no world, so what it clears is not tied to one. Calling it at both ends keeps
    // this test apart from others in the process.
    ADManager::Reset();
    eng::World world;
    JniAdHost::Config c;
    c.rewarded = {"AddHealthVideo"};
    c.replyEntity = ADManager::kEntityName;
    c.replyOperation = ADManager::kCallBackOperation;
    world.Bridge().SetHost(std::make_unique<JniAdHost>(Jvm(), c));
    // The order sets the delay: messages already queued are delivered, the world advances, and
    // only then does the host queue new answers. An answer collected at the end of one frame thus
    // reaches the game in the following one.
    auto frame = [&] {
        for (const HostMessage& m : world.Bridge().TakeMessages()) world.SendMessage(m.entity, m.operation);
        world.Frame(1 / 60.0);
        world.Bridge().Update(1 / 60.0f);
    };
    frame();  // the bridge entity starts before any request

    for (const char* mode : {"twice", "thread"}) {
        Install(mode);
        // Compared with the thread that runs the reward, since in "thread" mode the answer itself
        // comes from a Java thread.
        const std::thread::id game = std::this_thread::get_id();
        int granted = 0;
        std::thread::id grantedOn;
        ADManager::ShowAD(world, ADName::AddHealthVideo, [&] {
            ++granted;
            grantedOn = std::this_thread::get_id();
        });
        Provider("join", "()V");
        EXPECT_EQ(granted, 0) << mode << ": nothing runs inside the Java call";
        // The first frame queues the reward message and the second delivers it. The third gives a
        // repeated answer the chance to show as a second grant.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(granted, 1) << mode;
        EXPECT_EQ(grantedOn, game) << mode;
    }
    ADManager::Reset();
}
