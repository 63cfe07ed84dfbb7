#include "engine/host/android/AndroidAdHost.h"

#include <SDL.h>
#include <SDL_system.h>

#include <exception>

namespace eng {

std::unique_ptr<Host> MakeAndroidAdHost(JniAdHost::Config config) {
    // SDL's main thread is a Java thread of the activity, so FindClass there sees the app's classes.
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "adverts: no JavaVM");
        return nullptr;
    }
    try {
        return std::make_unique<JniAdHost>(vm, std::move(config));
    } catch (const std::exception& e) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", e.what());
        return nullptr;
    }
}

}  // namespace eng
