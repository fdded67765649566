#pragma once
// The JNI types the native methods are declared with: the JDK's own header when the build has one, else the
// same C types under the same names (a desktop build without a JDK still exports the same symbols).

#if defined(PELLOMAR_WITH_JVM)
#include <jni.h>
#else
#include <cstdint>
struct JNIEnv_;
using JNIEnv = JNIEnv_;
using jint = int32_t;
using jobject = void*;
using jclass = void*;
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#endif
