// When a Java host loads the game's library, the bridge's host calls go to that JVM.

#if defined(PELLOMAR_WITH_JVM)

#include <jni.h>

#include <memory>

#include "engine/JavaHost.h"
#include "engine/JniHost.h"
#include "engine/Log.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JavaHost::setBackend(std::make_unique<engine::JniHost>(vm));
    engine::log("main", "host calls go to the JVM that loaded the game");
    return JNI_VERSION_1_6;
}

#endif
