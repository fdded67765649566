/*
 * Carries out host calls in a real JVM through JNI. findStaticMethod resolves the class and method
 * into the info, callStaticMethod converts the arguments and makes the call, and release drops the
 * class reference. That reference is a JNI local one, valid only on the thread that obtained it,
 * so all three steps belong on the same thread. Java exceptions are cleared here and turned into a
 * failed look-up or a default result.
 */
#include "engine/JniHost.h"

#include <jni.h>

#include <algorithm>

#include "engine/Log.h"
#include "host/JniSignature.h"

namespace engine {
namespace {

JNIEnv* environment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED && vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // status still says detached after a successful attach, so that value has to pass here too.
    if (status != JNI_OK && status != JNI_EDETACHED) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// A pending Java exception would poison every later JNI call: clear it, and say whether there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

bool JniHost::findStaticMethod(HostMethodInfo& info) {
    JNIEnv* env = environment(vm_);
    if (!env) {
        log("host", "no JVM to look up %s.%s", info.className.c_str(), info.methodName.c_str());
        return false;
    }
    std::string jniName = info.className;
    // FindClass wants slashes: "com.example.App" becomes "com/example/App".
    std::replace(jniName.begin(), jniName.end(), '.', '/');
    jclass cls = env->FindClass(jniName.c_str());
    if (clearException(env) || !cls) return false;
    jmethodID method = env->GetStaticMethodID(cls, info.methodName.c_str(), info.signature.c_str());
    if (clearException(env) || !method) {
        // The class was found but the look-up failed, so nobody would release this reference
        // later.
        env->DeleteLocalRef(cls);
        return false;
    }
    info.classRef = cls;
    info.methodRef = method;
    return true;
}

HostResult JniHost::callStaticMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    JNIEnv* env = environment(vm_);
    const auto signature = parseJniSignature(info.signature);
    if (!env || !signature || !info.classRef || !info.methodRef) return HostResult{};
    auto cls = static_cast<jclass>(info.classRef);
    auto method = static_cast<jmethodID>(info.methodRef);

    // The JVM reads each jvalue by the signature and not by what was stored, so the arguments must
    // already match it; JavaHost checks this before calling.
    std::vector<jvalue> values(args.size());
    std::vector<jobject> locals;
    for (size_t i = 0; i < args.size(); ++i) {
        jvalue& value = values[i];
        if (const auto* text = std::get_if<std::string>(&args[i])) {
            value.l = env->NewStringUTF(text->c_str());
            locals.push_back(value.l);
        } else if (const auto* number = std::get_if<int32_t>(&args[i])) {
            value.i = *number;
        } else if (const auto* wide = std::get_if<int64_t>(&args[i])) {
            value.j = *wide;
        } else if (const auto* flag = std::get_if<bool>(&args[i])) {
            value.z = *flag ? JNI_TRUE : JNI_FALSE;
        } else {
            // float is the one alternative left; std::get would throw if HostArg gained another
            // that is not handled above.
            value.f = std::get<float>(args[i]);
        }
    }

    HostResult result;
    switch (signature->result) {
        case 'Z': result = env->CallStaticBooleanMethodA(cls, method, values.data()) != JNI_FALSE; break;
        case 'F': result = static_cast<float>(env->CallStaticFloatMethodA(cls, method, values.data())); break;
        default: env->CallStaticVoidMethodA(cls, method, values.data()); break;
    }
    // After an exception the returned value means nothing, so it is replaced by a default result.
    if (clearException(env)) {
        log("host", "%s.%s threw an exception", info.className.c_str(), info.methodName.c_str());
        result = HostResult{};
    }
    // A native thread that does not return to Java never has its local references freed
    // automatically, so the strings would pile up call after call.
    for (jobject local : locals) env->DeleteLocalRef(local);
    return result;
}

void JniHost::release(HostMethodInfo& info) {
    JNIEnv* env = environment(vm_);
    if (env && info.classRef) env->DeleteLocalRef(static_cast<jclass>(info.classRef));
    // A method ID is not a reference and needs no freeing; clearing both fields makes a second
    // release harmless.
    info.classRef = nullptr;
    info.methodRef = nullptr;
}

}  // namespace engine
