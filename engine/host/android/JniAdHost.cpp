/*
 * Carries advert requests to a static Java method and brings Java's answers back to the game's
 * bridge. Call counts a request in outstanding_ and invokes show_; Finished, registered as the
 * native callback, passes the answer to the live host, where Answer uses up one request and may
 * queue a reward for Update to send. Two locks are involved: g_liveMutex keeps the host alive
 * during an answer, and mutex_ guards the counts and rewards. Answer takes mutex_ while
 * g_liveMutex is held, so g_liveMutex must not be taken under mutex_.
 */
#include "engine/host/android/JniAdHost.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/host/HostBridge.h"

namespace eng {

namespace {

// The host the Java bridge answers to. Its lock is held while an answer is
// delivered, so a host is never destroyed under an answer.
std::mutex g_liveMutex;
JniAdHost* g_live = nullptr;

// Detaches, at its end, a thread this host attached to the JVM.
struct Attachment {
    // Stays null on threads the JVM already knew, so only a thread attached by Env is detached
    // when it ends.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

std::string FromJava(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

// The pending Java exception as text ("java.lang.IllegalStateException: no
// network"), cleared; empty when there is none.
std::string TakeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // JNI forbids most calls while an exception is pending, so it is cleared before toString is
    // looked up; thrown still refers to it.
    env->ExceptionClear();
    std::string text = "an exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = type ? env->GetMethodID(type, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (described) {
            text = FromJava(env, described);
            env->DeleteLocalRef(described);
        }
    } else if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    if (type) env->DeleteLocalRef(type);
    env->DeleteLocalRef(thrown);
    return text;
}

// The NDK's header takes JNIEnv**, the JDK's void**.
template <typename Vm>
jint AttachThread(Vm* vm, JNIEnv** env) {
    // Vm is a template parameter so that the branch whose argument type does not fit the header is
    // discarded, not compiled.
    if constexpr (std::is_invocable_v<decltype(&Vm::AttachCurrentThread), Vm*, JNIEnv**, void*>)
        return vm->AttachCurrentThread(env, nullptr);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

void JNICALL Finished(JNIEnv* env, jclass, jstring name, jint result) {
    const std::string advert = FromJava(env, name);
    std::lock_guard lock(g_liveMutex);
    if (g_live) g_live->Answer(advert, result);
}

}  // namespace

JniAdHost::JniAdHost(JavaVM* vm, Config config) : vm_(vm), config_(std::move(config)) {
    JNIEnv* env = Env();
    if (!env) throw std::runtime_error("adverts: no JNI environment for this thread");
    jclass local = env->FindClass(config_.bridgeClass.c_str());
    if (!local) {
        const std::string why = TakeException(env);
        throw std::runtime_error("adverts: no Java class " + config_.bridgeClass + " (" + why + ")");
    }
    bridge_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    show_ = env->GetStaticMethodID(bridge_, "show", "(Ljava/lang/String;)V");
    JNINativeMethod natives[] = {{const_cast<char*>("finished"), const_cast<char*>("(Ljava/lang/String;I)V"),
                                  reinterpret_cast<void*>(&Finished)}};
    // A missing show leaves an exception pending, so show_ is tested first and RegisterNatives is
    // then skipped. The destructor does not run when a constructor throws, hence the global
    // reference is deleted by hand below.
    if (!show_ || env->RegisterNatives(bridge_, natives, 1) != JNI_OK) {
        const std::string why = TakeException(env);
        env->DeleteGlobalRef(bridge_);
        throw std::runtime_error("adverts: " + config_.bridgeClass + " lacks show(String) or finished(String, int) (" +
                                 why + ")");
    }
    std::lock_guard lock(g_liveMutex);
    g_live = this;
}

JniAdHost::~JniAdHost() {
    {
        std::lock_guard lock(g_liveMutex);
        // A replacement may be built before the old host goes: with B already in g_live,
        // destroying A must leave it there.
        if (g_live == this) g_live = nullptr;
    }
    if (JNIEnv* env = Env()) env->DeleteGlobalRef(bridge_);
}

JNIEnv* JniAdHost::Env() const {
    JNIEnv* env = nullptr;
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    if (AttachThread(vm_, &env) != JNI_OK) return nullptr;
    t_attachment.vm = vm_;
    return env;
}

void JniAdHost::Log(const std::string& line) const {
    if (config_.log)
        config_.log(line);
    else
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", line.c_str());
}

void JniAdHost::Call(const std::string& method) {
    JNIEnv* env = Env();
    if (!env) {
        Log("advert '" + method + "' failed: this thread cannot reach the JVM");
        return;
    }
    {
        // Outstanding before the call: the provider may answer inside it.
        std::lock_guard lock(mutex_);
        ++outstanding_[method];
    }
    // mutex_ is free again by now: an answer arriving inside show takes it on this same thread and
    // would otherwise deadlock.
    jstring name = env->NewStringUTF(method.c_str());
    if (name) {
        env->CallStaticVoidMethod(bridge_, show_, name);
        env->DeleteLocalRef(name);
    }
    if (env->ExceptionCheck() || !name) {
        const std::string why = TakeException(env);
        Log("advert '" + method + "' failed: " + (why.empty() ? "out of memory" : why));
        // The failed request is taken off the count, or a rewarded one would keep CoversGame true
        // while no answer is due.
        TakeRequest(method);
    }
}

void JniAdHost::Answer(const std::string& name, jint result) {
    if (!TakeRequest(name)) return;  // never asked for, or answered already
    if (result == kFailed) Log("advert '" + name + "' could not be shown");
    if (result != kWatched || !IsRewarded(name)) return;
    std::lock_guard lock(mutex_);
    rewards_.push_back(name);
}

bool JniAdHost::TakeRequest(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto it = outstanding_.find(name);
    if (it == outstanding_.end() || it->second == 0) return false;
    // Erasing at zero leaves only names still awaited, which CoversGame relies on. Two calls of
    // one name count 2; the first answer leaves 1, the second erases the entry, a third is
    // refused.
    if (--it->second == 0) outstanding_.erase(it);
    return true;
}

bool JniAdHost::IsRewarded(const std::string& name) const {
    return std::find(config_.rewarded.begin(), config_.rewarded.end(), name) != config_.rewarded.end();
}

bool JniAdHost::CoversGame() const {
    std::lock_guard lock(mutex_);
    return std::any_of(outstanding_.begin(), outstanding_.end(), [&](const auto& o) { return IsRewarded(o.first); });
}

void JniAdHost::Update(float) {
    std::vector<std::string> rewards;
    {
        std::lock_guard lock(mutex_);
        // Messages are sent after the lock is released, so Java threads can go on answering
        // meanwhile.
        rewards.swap(rewards_);
    }
    if (!Bridge()) return;
    for (std::size_t i = 0; i < rewards.size(); ++i) Bridge()->SendMessage(config_.replyEntity, config_.replyOperation);
}

}  // namespace eng
