#pragma once
// The advert host on the phone: the JNI host on the JavaVM that SDL's
// activity runs. Built only for Android.

#include <memory>

#include "engine/host/android/JniAdHost.h"

namespace eng {

/// The JNI host on SDL's JavaVM; null, after a log line, when the bridge class is missing.
std::unique_ptr<Host> MakeAndroidAdHost(JniAdHost::Config config);

}  // namespace eng
