// The JVM host backend against a real JVM and a small Java class compiled here. Only built with
// PELLOMAR_WITH_JVM; the JVM is started once per process.

#ifdef PELLOMAR_WITH_JVM

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>

#include "LogCapture.h"
#include "LookupCases.h"
#include "SoundFiles.h"
#include "engine/JavaHost.h"
#include "engine/JniHost.h"
#include "support/StdoutCapture.h"

namespace {

using engine::HostMethodInfo;
using engine::JavaHost;

// Must agree with the package and class name in the source below and with the folder that startJvm
// writes it to.
constexpr const char* kHostClass = "org/example/pellomar/TestHost";

// The methods put their arguments into public static fields, which the tests read back over JNI to
// see what really arrived. The fields live as long as the JVM, so values stay from one test to the
// next. broken() has a valid signature and fails only when called.
constexpr const char* kHostSource = R"(package org.example.pellomar;
public class TestHost {
    public static String lastEvent = "";
    public static String lastBoard = "";
    public static int lastScore = 0;
    public static long lastLong = 0;
    public static int vibrations = 0;
    public static void LogFireBaseEvent(String name) { lastEvent = name; }
    public static void submitLeaderBoard(String board, int score) { lastBoard = board; lastScore = score; }
    public static void wide(long value, boolean flag, float f) { lastLong = flag ? value : -value; }
    public static void vibrateLight() { vibrations++; }
    public static boolean showAdmobInter() { return true; }
    public static boolean IsSigninGameService() { return false; }
    public static float GetBannerHeight() { return 73.5f; }
    public static boolean broken() { throw new IllegalStateException("no ads today"); }
}
)";

// One JVM for the whole process, with the class above on its class path.
JavaVM* startJvm() {
    // The lambda runs once, on the first call, and its result is kept, also when it is null: after
    // a failed start the later tests get null at once instead of trying again. JNI allows only one
    // JVM in a process, so it is never shut down here.
    static JavaVM* vm = [] () -> JavaVM* {
        // Static so that the compiled class is still on disk when the JVM loads it, which happens
        // on first use and not at start-up.
        static platform_test::TempFolder folder;
        const auto sourceDir = folder / "org/example/pellomar";
        std::filesystem::create_directories(sourceDir);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before javac reads the file.
        std::ofstream(sourceDir / "TestHost.java") << kHostSource;
        // Going up three levels from the library finds the Java home: <home>/lib/server/libjvm.so
        // gives <home>, where bin/javac is expected.
        const auto javaHome = std::filesystem::path(PELLOMAR_LIBJVM).parent_path().parent_path().parent_path();
        const std::string compile = (javaHome / "bin/javac").string() + " -d " + folder.path().string() + " " +
                                    (sourceDir / "TestHost.java").string();
        if (std::system(compile.c_str()) != 0) return nullptr;

        // The library is opened at run time and never closed, because the JVM's code must stay
        // loaded for the rest of the process.
        void* library = dlopen(PELLOMAR_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
        if (!library) return nullptr;
        using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
        if (!create) return nullptr;
        // The JVM option only points at these characters, so the string is static and outlives the
        // lambda.
        static std::string classPath = "-Djava.class.path=" + folder.path().string();
        // With -Xcheck:jni the JVM reports misuse of JNI on its output; the local reference test
        // below looks for such a warning and would prove nothing without it.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
        // The 2 is the number of options and must follow the array above. JNI_FALSE makes the
        // start fail on an option the JVM does not know.
        JavaVMInitArgs init{JNI_VERSION_1_6, 2, options, JNI_FALSE};
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // The thread that creates the JVM is attached to it, so SetUp can get its environment with
        // GetEnv alone.
        if (create(&created, reinterpret_cast<void**>(&env), &init) != JNI_OK) return nullptr;
        return created;
    }();
    return vm;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = startJvm();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null vm_ or env_.
        ASSERT_NE(vm_, nullptr) << "the JVM must start";
        JavaHost::setBackend(std::make_unique<engine::JniHost>(vm_));
        vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
    }
    void TearDown() override { JavaHost::setBackend(nullptr); }

    // Reads a field of the Java class directly over JNI, past the backend under test. The field
    // must exist and hold a string that is not null. The characters belong to the JVM until
    // released, so they are copied first; the local references are deleted so that this helper
    // adds none to the frame.
    std::string staticString(const char* field) {
        jclass cls = env_->FindClass(kHostClass);
        auto value = static_cast<jstring>(
            env_->GetStaticObjectField(cls, env_->GetStaticFieldID(cls, field, "Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(value, nullptr);
        std::string text = chars;
        env_->ReleaseStringUTFChars(value, chars);
        env_->DeleteLocalRef(value);
        env_->DeleteLocalRef(cls);
        return text;
    }
    int staticInt(const char* field) {
        jclass cls = env_->FindClass(kHostClass);
        const jint value = env_->GetStaticIntField(cls, env_->GetStaticFieldID(cls, field, "I"));
        env_->DeleteLocalRef(cls);
        return value;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

TEST_F(JniHostTest, LooksUpByClassNameAndSignature) {
    const platform_test::LookupCase cases[] = {
        {kHostClass, "GetBannerHeight", "()F", true},
        {"org.example.pellomar.TestHost", "GetBannerHeight", "()F", true},  // dotted names work too
        {kHostClass, "GetBannerHeight", "()Z", false},
        {kHostClass, "LogFireBaseEvent", "(Ljava/lang/String;)V", true},
        {kHostClass, "LogFireBaseEvent", "()V", false},
        {kHostClass, "NoSuchMethod", "()V", false},
        {"org/example/pellomar/NoSuchClass", "GetBannerHeight", "()F", false},
    };
    // A class or method that is not found leaves a Java exception pending in JNI, and most JNI
    // calls are not allowed until it is cleared. The check makes sure that the backend clears it.
    platform_test::expectLookups(cases, [this] {
        EXPECT_FALSE(env_->ExceptionCheck()) << "a failed look-up leaves no exception behind";
    });
}

TEST_F(JniHostTest, CallsCarryArgumentsAndResults) {
    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "LogFireBaseEvent", "(Ljava/lang/String;)V"));
    // The accented letter is two bytes in UTF-8, so the comparison also covers the way into a Java
    // string and back.
    JavaHost::callStaticVoidMethod(t, "select_fossil \xc3\xa9");
    // Every successful look-up here is paired with a release before `t` is filled again.
    JavaHost::releaseMethodInfo(t);
    EXPECT_EQ(staticString("lastEvent"), "select_fossil \xc3\xa9");

    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "submitLeaderBoard", "(Ljava/lang/String;I)V"));
    JavaHost::callStaticVoidMethod(t, "board_easy", int32_t{1234});
    JavaHost::releaseMethodInfo(t);
    EXPECT_EQ(staticString("lastBoard"), "board_easy");
    EXPECT_EQ(staticInt("lastScore"), 1234);

    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "showAdmobInter", "()Z"));
    EXPECT_TRUE(JavaHost::callStaticBooleanMethod(t));
    JavaHost::releaseMethodInfo(t);
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "IsSigninGameService", "()Z"));
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(t));
    JavaHost::releaseMethodInfo(t);
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "GetBannerHeight", "()F"));
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 73.5f);
    JavaHost::releaseMethodInfo(t);
}

// Each call makes its own local references and deletes them: with -Xcheck:jni the JVM warns as soon as a
// native frame holds more than its capacity, so a long run of calls in one frame shows any that pile up.
TEST_F(JniHostTest, ManyCallsLeaveNoLocalReferencesBehind) {
    // The Java counter is never set back, so the test compares the difference and does not depend
    // on which tests ran before.
    const int before = staticInt("vibrations");
    platform_test::TempFolder folder;
    // The JVM writes its -Xcheck:jni warnings to standard output, past the game's log, so the
    // output itself is captured.
    StdoutCapture output(folder / "stdout.txt");
    // Two look-ups and two calls per round make 400 of each in one native frame, far above the 16
    // local references that JNI guarantees; even one left per round would pass that.
    for (int i = 0; i < 200; ++i) {
        HostMethodInfo t;
        ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "LogFireBaseEvent", "(Ljava/lang/String;)V"));
        JavaHost::callStaticVoidMethod(t, "event_" + std::to_string(i));
        JavaHost::releaseMethodInfo(t);
        ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "vibrateLight", "()V"));
        JavaHost::callStaticVoidMethod(t);
        JavaHost::releaseMethodInfo(t);
    }
    const std::string warnings = output.finish();
    // npos means that the warning never appeared; on failure only the first 200 characters are
    // shown.
    EXPECT_EQ(warnings.find("JNI local refs"), std::string::npos) << warnings.substr(0, 200);
    EXPECT_EQ(staticString("lastEvent"), "event_199");
    EXPECT_EQ(staticInt("vibrations") - before, 200);
}

// The look-up succeeds and the exception comes from the call itself. The caller gets false, the
// exception is cleared so that later JNI calls work, and one log line tells that the method threw.
TEST_F(JniHostTest, AJavaExceptionBecomesTheFailureValue) {
    platform_test::LogCapture log;
    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kHostClass, "broken", "()Z"));
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(t));
    JavaHost::releaseMethodInfo(t);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(log.count("threw"), 1u);
}

}  // namespace

#endif  // PELLOMAR_WITH_JVM
