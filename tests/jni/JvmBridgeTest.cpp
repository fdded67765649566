// The bridge against a real JVM. The test starts a JVM, compiles a stand-in of the host activity with javac,
// and has Java load the game's shared library, so the native methods bind by their JNI names and the bridge's
// host calls go to that JVM. A second run of this program, with the partial host, checks the failure paths of
// methods the host does not have.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameTestSupport.h"
#include "bridge/HostMethods.h"
#include "bridge/NativeBridge.h"
#include "bridge/ServiceConfig.h"
#include "engine/Events.h"
#include "engine/JavaHost.h"
#include "services/AdsInfoExpectations.h"
#include "services/FireBaseManager.h"
#include "services/SocialManager.h"
#include "services/Vibrator.h"
#include "state/UserData.h"
#include "support/StdoutCapture.h"

namespace {

namespace fs = std::filesystem;
using SystemHelper::AdsType;

// Which host this run has: the whole activity, or the one without its removable methods.
constexpr const char* kVariantVariable = "PELLOMAR_JVM_HOST";
// An unset variable, or one with another value, means the whole host. Only the child process
// started by MissingHostMethodsTakeTheFailurePaths sets it to "partial".
bool partialHost() {
    const char* variant = std::getenv(kVariantVariable);
    return variant != nullptr && std::string(variant) == "partial";
}

// Copies the Java sources into `to`, leaving out the removable methods when asked.
void copySources(const fs::path& to, bool partial) {
    for (const auto& entry : fs::recursive_directory_iterator(PELLOMAR_JAVA_SOURCES)) {
        if (!entry.is_regular_file()) continue;
        // The path below the source root is kept, so files with the same name in different
        // packages do not overwrite each other.
        const fs::path target = to / fs::relative(entry.path(), PELLOMAR_JAVA_SOURCES);
        fs::create_directories(target.parent_path());
        std::ifstream in(entry.path());
        std::ofstream out(target);
        std::string line;
        while (std::getline(in, line)) {
            // The mark works line by line: a removable method has to stand on one line with its
            // mark, or carry the mark on each of its lines, or the partial host will not compile.
            if (partial && line.find("// removable") != std::string::npos) continue;
            out << line << '\n';
        }
    }
}

// An empty `error` means the JVM is ready. Otherwise `vm` and `env` may still be null and must not
// be used. `env` belongs to the thread that started the JVM, so the tests have to run on that
// thread.
struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    std::string error;
};

// One JVM for the process (a process can start only one), with the compiled host on its class path and the
// game's library loaded from Java.
Jvm& jvm() {
    // Runs on the first call only. A failure is kept as well: later tests get the same error at
    // once, with no second try at compiling or starting.
    static Jvm started = [] {
        Jvm result;
        // Static, so that the folder object lives as long as the process: the JVM reads classes
        // from it when they are first needed, long after this lambda has returned.
        static gametest::ScratchFolder folder;
        const fs::path sources = fs::path(folder.path()) / "src";
        const fs::path classes = fs::path(folder.path()) / "classes";
        copySources(sources, partialHost());
        fs::create_directories(classes);
        std::string compile = std::string(PELLOMAR_JAVAC) + " -d " + classes.string();
        for (const auto& entry : fs::recursive_directory_iterator(sources)) {
            if (entry.path().extension() == ".java") compile += " " + entry.path().string();
        }
        if (std::system(compile.c_str()) != 0) {
            result.error = "javac failed: " + compile;
            return result;
        }
        // The JVM option below holds a bare pointer into this string, so the string must stay
        // alive and unchanged.
        static std::string classPath = "-Djava.class.path=" + classes.string();
        // With -Xcheck:jni the JVM checks the arguments and state of JNI calls and prints
        // warnings, which ManyCallsLeaveNoLocalReferencesBehind looks for.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xcheck:jni"), nullptr}};
        // The 2 is the number of options and must follow the array. JNI_FALSE makes the start fail
        // on an option the JVM does not know, where it would otherwise be ignored.
        JavaVMInitArgs init{JNI_VERSION_1_6, 2, options, JNI_FALSE};
        if (JNI_CreateJavaVM(&result.vm, reinterpret_cast<void**>(&result.env), &init) != JNI_OK) {
            result.error = "the JVM did not start";
            return result;
        }
        jclass activity = result.env->FindClass(ServiceConfig::kHostActivityClass);
        // A class that was not found must not be passed on to the method lookup. Both failures end
        // in the one check below.
        jmethodID load = activity ? result.env->GetStaticMethodID(activity, "load", "(Ljava/lang/String;)V") : nullptr;
        if (load == nullptr) {
            result.error = "no host activity class";
            return result;
        }
        jstring library = result.env->NewStringUTF(PELLOMAR_GAME_LIBRARY);
        // Java must do the loading: the JVM looks for native methods in libraries loaded through
        // the class's own loader, so a plain dlopen from here would leave them unbound.
        result.env->CallStaticVoidMethod(activity, load, library);
        // A Java exception does not unwind C++; it stays pending until cleared. It is printed
        // first, since `error` does not carry its text, and then the code goes on to release both
        // references.
        if (result.env->ExceptionCheck()) {
            result.env->ExceptionDescribe();
            result.env->ExceptionClear();
            result.error = "Java could not load the game's library";
        }
        result.env->DeleteLocalRef(library);
        result.env->DeleteLocalRef(activity);
        return result;
    }();
    return started;
}

// A test with the JVM behind the bridge; `wantsPartialHost` says which run of the program it belongs to.
class JvmTest : public gametest::GameTest {
protected:
    explicit JvmTest(bool wantsPartialHost) : wantsPartialHost_(wantsPartialHost) {}

    // The run is checked before jvm() is called, so a test of the other run is skipped without
    // compiling or starting anything. After a skip or a failed assertion here, gtest does not run
    // the test's body.
    void SetUp() override {
        gametest::GameTest::SetUp();
        if (partialHost() != wantsPartialHost_) GTEST_SKIP() << "belongs to the other run of this program";
        ASSERT_EQ(jvm().error, "");
        env_ = jvm().env;
        // Loading the library put the JVM behind the bridge; the fixture's reset took it away, so again.
        JNI_OnLoad(jvm().vm, nullptr);
        // The JVM and its record of calls are shared by all tests of the run, so lines left by an
        // earlier test are thrown away here.
        drainCalls();
    }

    // Gives a new local reference on each call, which the caller deletes. With no Java method on
    // the stack, FindClass uses the system class loader, which is why the class path option is
    // enough.
    jclass activity() { return env_->FindClass(ServiceConfig::kHostActivityClass); }

    void configure(bool ads, bool signedIn, float banner) {
        jclass cls = activity();
        env_->CallStaticVoidMethod(cls, env_->GetStaticMethodID(cls, "configure", "(ZZF)V"), ads, signedIn, banner);
        env_->DeleteLocalRef(cls);
    }

    // What the host received since the last drain, one call a line.
    std::vector<std::string> drainCalls() {
        jclass cls = activity();
        auto text = static_cast<jstring>(
            env_->CallStaticObjectMethod(cls, env_->GetStaticMethodID(cls, "drainCalls", "()Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        std::vector<std::string> lines;
        // The stream copies the characters, so they can be released once the lines are read. An
        // empty text gives no lines at all, which lets tests ask for drainCalls().empty().
        std::istringstream all(chars);
        for (std::string line; std::getline(all, line);) lines.push_back(line);
        env_->ReleaseStringUTFChars(text, chars);
        env_->DeleteLocalRef(text);
        env_->DeleteLocalRef(cls);
        return lines;
    }

    JNIEnv* env_ = nullptr;

private:
    bool wantsPartialHost_;
};

// The two suites differ only in the run they belong to. In a normal run the partial suite is
// skipped, and in the child process it is the only one selected.
class JvmBridge : public JvmTest {
protected:
    JvmBridge() : JvmTest(false) {}
};

// The suite's name is also written in the child's --gtest_filter and in the output line searched
// for there, so a rename has to reach both.
class JvmPartialHost : public JvmTest {
protected:
    JvmPartialHost() : JvmTest(true) {}
};

using Lines = std::vector<std::string>;

TEST_F(JvmBridge, TheActivityHasEveryHostMethodWithItsSignature) {
    jclass cls = activity();
    for (const HostMethod& method : kHostMethods) {
        EXPECT_NE(env_->GetStaticMethodID(cls, method.name, method.signature), nullptr) << method.name;
        // A failed lookup leaves a NoSuchMethodError pending, and no further lookup may be made
        // until it is cleared. Clearing it lets the loop name every missing method, not just the
        // first.
        env_->ExceptionClear();
    }
    env_->DeleteLocalRef(cls);
}

TEST_F(JvmBridge, EventsAndScoresArriveAsJavaTexts) {
    SystemHelper::FireBaseManager::LogEvent("SelectGameMode_FossilTouched");
    logEvent("Caf\xc3\xa9_\xe6\x81\x90\xe7\xab\x9c");  // UTF-8 beyond ASCII
    // Scores lose their fraction towards zero: 1234.9 arrives as 1234, and -7.5 as -7, where
    // rounding down would give -8.
    SystemHelper::SocialManager::submitScoreToGameService("Brisquet_Fossil_Panic", 1234.9f);
    submitScoreToGameCenter("CgkIu7PQ6pAfEAIQAQ", -7.5f);
    EXPECT_EQ(drainCalls(), (Lines{"LogFireBaseEvent SelectGameMode_FossilTouched",
                                   "LogFireBaseEvent Caf\xc3\xa9_\xe6\x81\x90\xe7\xab\x9c",
                                   "submitLeaderBoard Brisquet_Fossil_Panic 1234",
                                   "submitLeaderBoard CgkIu7PQ6pAfEAIQAQ -7"}));
    EXPECT_EQ(log_.countExact("submit score Brisquet_Fossil_Panic 1234"), 1u);
}

TEST_F(JvmBridge, EveryVoidCallReachesItsMethod) {
    vibrateSuperLight();
    vibrateLight();
    vibrateLightLong();
    vibrateNormal();
    startRecordScreenByEveryPlay();
    signInGameCenter();
    showLeaderBoard();
    EXPECT_EQ(drainCalls(), (Lines{"vibrateSuperLight", "vibrateLight", "vibrateLightLong", "vibrateNormal",
                                   "startRecord", "signInGameService", "ShowLeaderBoard"}));
}

// Each getter is tried with both answers, so one that returned a constant would fail in one of the
// two rounds. The drained list also pins which Java method stands behind each call.
TEST_F(JvmBridge, BooleansAndTheBannerHeightComeBack) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        configure(answer, answer, answer ? 61.5f : 0.f);
        EXPECT_EQ(isSigninGameCenter(), answer);
        EXPECT_EQ(showFullScreenAds(), answer);
        EXPECT_EQ(showNormalVideoAds(), answer);
        EXPECT_EQ(showRewardVideoAds(), answer);
        EXPECT_EQ(showVungleNormalVideoAds(), answer);
        EXPECT_EQ(showVungleRewardVideoAds(), answer);
        EXPECT_EQ(showAppLovinInter(), answer);
        EXPECT_EQ(showAppLovinReward(), answer);
        EXPECT_FLOAT_EQ(getBannerAdsHeight(), answer ? 61.5f : 0.f);
        EXPECT_EQ(drainCalls(), (Lines{"IsSigninGameService", "showAdmobInter", "showUnityVideo",
                                       "showRewardUnityVideo", "showVungleVideo", "showVungleReward",
                                       "showApplovinVideo", "showApplovinRewardVideo", "GetBannerHeight"}));
    }
    // Two, one for each round: the line is logged when the host method is called, whatever it
    // answers.
    EXPECT_EQ(log_.countExact("Call showUnityVideo"), 2u);
    EXPECT_EQ(log_.countExact("Call showApplovinRewardVideo"), 2u);
}

TEST_F(JvmBridge, TheVibrationSwitchKeepsCallsFromJava) {
    UserData::setUseVibrator(false);
    SystemHelper::Vibrator::makeVibrateLight();
    SystemHelper::Vibrator::makeVibrateLongLight();
    // Checked before the switch goes back on, as draining also empties the record for the next
    // check.
    EXPECT_TRUE(drainCalls().empty());
    UserData::setUseVibrator(true);
    SystemHelper::Vibrator::makeVibrateNormal();
    EXPECT_EQ(drainCalls(), (Lines{"vibrateNormal"}));
}

TEST_F(JvmBridge, NativeMethodsCalledFromJavaReachTheGame) {
    SystemHelper::FireBaseManager* ads = SystemHelper::FireBaseManager::getInstance();
    ads->init();
    // A known start, so that the total of 30 below shows what the callbacks did and not what was
    // stored before.
    UserData::setTotalCoint(10);
    engine::Scene* scene = engine::Scene::create();
    runFirstScene(scene);
    int rewards = 0;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("reward_android_callback", [&](engine::EventCustom*) { ++rewards; }),
        scene);

    jclass cls = activity();
    env_->CallStaticVoidMethod(cls, env_->GetStaticMethodID(cls, "deliverCallbacks", "()V"));
    // A native method that did not bind throws an UnsatisfiedLinkError in Java. The assertion is
    // fatal because the checks below would only repeat that failure.
    ASSERT_FALSE(env_->ExceptionCheck()) << "a native method did not bind";
    env_->DeleteLocalRef(cls);

    EXPECT_EQ(log_.countExact("SystemHelper: get message firebase config from android 1, 2, 30, 3, 40"), 1u);
    gametest::expectAdsInfo1_2_30_3_40(*ads);
    EXPECT_EQ(UserData::getTotalCoin(), 30);
    // No frame is stepped between the Java call and this check, so the event has to be dispatched
    // during the callback itself.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(log_.countExact("reward_android_callback"), 1u);
    // The manager is a singleton and outlives the test, so it is initialised again and not left
    // with the values from Java.
    ads->init();
}

TEST_F(JvmBridge, AdPacingAsksTheJavaNetworks) {
    SystemHelper::FireBaseManager* ads = SystemHelper::FireBaseManager::getInstance();
    ads->init();
    ads->setEndingAdsType(AdsType::UnityFirst);
    // Both networks refuse, which makes the whole fallback visible: Unity is asked first, then
    // AdMob, and only then is the failure event logged.
    configure(false, false, 50.f);
    advanceClock(49);
    ads->ShowEndingAds();
    EXPECT_EQ(drainCalls(), (Lines{"LogFireBaseEvent Ads_Ending_Call_Show", "showUnityVideo", "showAdmobInter",
                                   "LogFireBaseEvent Ads_Ending_Failed"}));
    ads->init();
}

// Every call releases the local references it made: a long run of calls in one native frame would make the
// checking JVM warn about references piling up.
TEST_F(JvmBridge, ManyCallsLeaveNoLocalReferencesBehind) {
    gametest::ScratchFolder folder;
    StdoutCapture output(fs::path(folder.path()) / "stdout.txt");
    for (int i = 0; i < 300; ++i) {
        logEvent("Ending_RetryTouched");
        submitScoreToGameCenter("Brisquet_Fossil_Strategic", static_cast<float>(i));
        (void)getBannerAdsHeight();
        (void)showFullScreenAds();
    }
    const std::string warnings = output.finish();
    EXPECT_EQ(warnings.find("WARNING"), std::string::npos) << warnings.substr(0, 400);
    // 300 rounds of four calls, each leaving one line: 1200. This shows that the calls really
    // reached Java, without which a lack of warnings would prove nothing.
    EXPECT_EQ(drainCalls().size(), 1200u);
}

// Runs this same program again with the variable set. The path goes through this process's number
// because /proc/self would mean the shell that popen starts. The filter selects only the partial
// suite, so the child does not come back to this test and start another.
TEST_F(JvmBridge, MissingHostMethodsTakeTheFailurePaths) {
    // The partial-host cases run in a process of their own: one JVM per process, one host per JVM.
    const std::string command = std::string(kVariantVariable) + "=partial /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter='JvmPartialHost.*' 2>&1";
    // The output is read to its end before pclose(), so the child cannot block on a full pipe. It
    // includes the child's error stream, to be shown if a check fails.
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, child)) output.append(buffer, n);
    EXPECT_EQ(pclose(child), 0) << output;
    // Exit status 0 is not enough: gtest also returns it when the test was skipped or the filter
    // matched nothing. Only the OK line proves that the test ran.
    EXPECT_NE(output.find("[       OK ] JvmPartialHost.MissingMethodsGiveTheirFailureValuesAndLines"),
              std::string::npos)
        << output;
}

// Without its Java method, a void call only logs, the banner height falls back to 50 and a boolean
// call gives false. The "Call" line must be absent, as it belongs to a call that was made.
TEST_F(JvmPartialHost, MissingMethodsGiveTheirFailureValuesAndLines) {
    logEvent("Ads_Title_Call_Show");
    EXPECT_EQ(log_.countExact("RK--- can not find method LogFireBaseEvent"), 1u);
    EXPECT_FLOAT_EQ(getBannerAdsHeight(), 50.f);
    EXPECT_FALSE(showNormalVideoAds());
    EXPECT_EQ(log_.countExact("Fall to call showUnityVideo"), 1u);
    EXPECT_EQ(log_.countExact("Call showUnityVideo"), 0u);
    // The methods that are there still answer.
    configure(true, false, 50.f);
    EXPECT_TRUE(showFullScreenAds());
    // Nothing was drained since SetUp, so this one line also shows that none of the earlier calls
    // reached the host.
    EXPECT_EQ(drainCalls(), (Lines{"showAdmobInter"}));
}

}  // namespace
