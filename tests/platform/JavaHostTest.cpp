// Host method look-ups and calls over the desktop registry, and the queue that brings host callbacks to the
// main thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LogCapture.h"
#include "LookupCases.h"
#include "engine/HostRegistry.h"
#include "engine/JavaHost.h"
#include "host/JniSignature.h"

namespace {

using engine::HostArg;
using engine::HostCall;
using engine::HostMethodInfo;
using engine::HostRegistry;
using engine::HostResult;
using engine::JavaHost;
using platform_test::LogCapture;

// The class name in JNI form, with slashes. The registry compares names as text, so no such Java
// class needs to exist here.
constexpr const char* kActivity = "org/example/pellomar/Activity";

// Gives each test an empty registry as the host. JavaHost owns it from SetUp on; registry_ is only
// a borrowed pointer for adding methods and reading calls, and must not be used once another
// backend is set.
class JavaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto registry = std::make_unique<HostRegistry>();
        // Taken before the move, because the unique_ptr is empty afterwards.
        registry_ = registry.get();
        JavaHost::setBackend(std::move(registry));
    }
    void TearDown() override {
        JavaHost::setBackend(nullptr);
        // A test's counter reads one of its locals by reference, so it must be gone before any
        // later call asks for the frame.
        JavaHost::setFrameCounter(nullptr);
        // The queue is static too; a callback left in it would run in a later test and upset its
        // counts.
        JavaHost::drainMainThreadQueue();
    }
    HostRegistry* registry_ = nullptr;
};

// A parsed signature is one letter per parameter plus one for the result, with 'L' for a String:
// "(Ljava/lang/String;I)V" gives "LI" and 'V'. Whatever the host calls cannot carry is refused as
// a whole, not skipped, so a valid signature tells the exact argument list.
TEST(JniSignatureTest, ParsesTheTypesHostCallsCarry) {
    struct Case {
        const char* signature;
        bool valid;
        const char* parameters;
        char result;
    };
    const Case cases[] = {
        {"()V", true, "", 'V'},
        {"()Z", true, "", 'Z'},
        {"()F", true, "", 'F'},
        {"(Ljava/lang/String;)V", true, "L", 'V'},
        {"(Ljava/lang/String;I)V", true, "LI", 'V'},
        {"(IJZF)Z", true, "IJZF", 'Z'},
        {"(Ljava/lang/String;Ljava/lang/String;)V", true, "LL", 'V'},
        {"", false, "", 'V'},
        {"()", false, "", 'V'},
        {"V", false, "", 'V'},
        {"()VV", false, "", 'V'},
        {"(I", false, "", 'V'},
        {"(D)V", false, "", 'V'},                  // double is not carried
        {"(Ljava/lang/Object;)V", false, "", 'V'},  // nor any other class
        {"([I)V", false, "", 'V'},                  // nor arrays
        {"(Ljava/lang/String)V", false, "", 'V'},   // unterminated class name
        {"()I", false, "", 'V'},                    // no int results
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        const auto parsed = engine::parseJniSignature(c.signature);
        ASSERT_EQ(parsed.has_value(), c.valid);
        // In the invalid rows the parameters and result are only fillers; nothing compares them.
        if (!parsed) continue;
        EXPECT_EQ(parsed->parameters, c.parameters);
        EXPECT_EQ(parsed->result, c.result);
    }
}

// Each failing row is close to a registered method and differs from it in one part, so a look-up
// that ignored that part would be caught.
TEST_F(JavaHostTest, LookUpFindsOnlyTheExactClassMethodAndSignature) {
    registry_->add(kActivity, "GetBannerHeight", "()F", [](const auto&) { return HostResult{50.0f}; });
    registry_->add(kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V", [](const auto&) { return HostResult{}; });
    const platform_test::LookupCase cases[] = {
        {kActivity, "GetBannerHeight", "()F", true},
        {kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V", true},
        {kActivity, "GetBannerHeight", "()Z", false},                 // wrong signature
        {kActivity, "LogFireBaseEvent", "(Ljava/lang/String;I)V", false},
        {kActivity, "getBannerHeight", "()F", false},                 // names are case-sensitive
        {"org/example/Other", "GetBannerHeight", "()F", false},       // wrong class
        {kActivity, "vibrateLight", "()V", false},                    // not registered
        {kActivity, "GetBannerHeight", "(", false},                   // malformed
    };
    LogCapture quiet;
    platform_test::expectLookups(cases);
    EXPECT_TRUE(registry_->calls().empty()) << "a look-up is not a call";
}

TEST_F(JavaHostTest, ArgumentsAndResultsCrossTheSeam) {
    // Shared by the two handlers that take arguments; each assigns the whole list, so the second
    // call leaves nothing of the first.
    std::vector<HostArg> received;
    registry_->add(kActivity, "submitLeaderBoard", "(Ljava/lang/String;I)V", [&](const auto& args) {
        received = args;
        return HostResult{};
    });
    registry_->add(kActivity, "showAdmobInter", "()Z", [](const auto&) { return HostResult{true}; });
    registry_->add(kActivity, "IsSigninGameService", "()Z", [](const auto&) { return HostResult{false}; });
    registry_->add(kActivity, "GetBannerHeight", "()F", [](const auto&) { return HostResult{73.5f}; });
    registry_->add(kActivity, "mixed", "(JZF)V", [&](const auto& args) {
        received = args;
        return HostResult{};
    });

    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "submitLeaderBoard", "(Ljava/lang/String;I)V"));
    // The cast drops the fraction, so 1234.9 reaches the host as 1234. The explicit int32_t
    // matches the 'I' in the signature.
    JavaHost::callStaticVoidMethod(t, "endless_normal", static_cast<int32_t>(1234.9f));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(std::get<std::string>(received[0]), "endless_normal");
    EXPECT_EQ(std::get<int32_t>(received[1]), 1234);

    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "mixed", "(JZF)V"));
    // A long too wide for 32 bits: if it were narrowed on the way, 1 << 40 would arrive as 0. The
    // float is compared exactly because it is only passed on, never calculated with.
    JavaHost::callStaticVoidMethod(t, int64_t{1} << 40, true, 0.3f);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(std::get<int64_t>(received[0]), int64_t{1} << 40);
    EXPECT_EQ(std::get<bool>(received[1]), true);
    EXPECT_EQ(std::get<float>(received[2]), 0.3f);

    // One true and one false method, so a call that always gave the same answer would fail one of
    // the two checks.
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "showAdmobInter", "()Z"));
    EXPECT_TRUE(JavaHost::callStaticBooleanMethod(t));
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "IsSigninGameService", "()Z"));
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(t));
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "GetBannerHeight", "()F"));
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 73.5f);
}

// The text holds two-byte and four-byte UTF-8 sequences. The bytes must come out as they went in;
// a conversion that handled only the shorter sequences would damage the last character.
TEST_F(JavaHostTest, UTF8TextArrivesUnchanged) {
    std::string received;
    registry_->add(kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V", [&](const auto& args) {
        received = std::get<std::string>(args.at(0));
        return HostResult{};
    });
    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V"));
    JavaHost::callStaticVoidMethod(t, "stage \xc3\xa9t\xc3\xa9 \xf0\x9f\xa5\x9a");
    EXPECT_EQ(received, "stage \xc3\xa9t\xc3\xa9 \xf0\x9f\xa5\x9a");
}

// A call that does not match the signature never reaches the host: it would be undefined behaviour over JNI.
TEST_F(JavaHostTest, MismatchedCallsFailWithTheFailureValue) {
    // Counts handlers that were entered. It tells a call refused before the host, which leaves it
    // alone, from one that ran and gave a bad result.
    int runs = 0;
    registry_->add(kActivity, "vibrateLight", "()V", [&](const auto&) { return ++runs, HostResult{}; });
    registry_->add(kActivity, "submitLeaderBoard", "(Ljava/lang/String;I)V",
                   [&](const auto&) { return ++runs, HostResult{}; });
    registry_->add(kActivity, "badResult", "()Z", [&](const auto&) { return ++runs, HostResult{1.0f}; });

    LogCapture log;
    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "vibrateLight", "()V"));
    // A void method asked for a boolean or a float: the result type is checked against the
    // signature as well as the arguments, and the caller gets false or 0.
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(t));
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 0.0f);
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "submitLeaderBoard", "(Ljava/lang/String;I)V"));
    JavaHost::callStaticVoidMethod(t, "board");                        // too few
    JavaHost::callStaticVoidMethod(t, "board", int64_t{5});            // long for int
    JavaHost::callStaticVoidMethod(t, 5, "board");                     // swapped
    JavaHost::callStaticVoidMethod(t, "board", 5, 6);                  // too many
    EXPECT_EQ(runs, 0);
    // One line for each refused call: two with the wrong result type and four with the wrong
    // arguments.
    EXPECT_EQ(log.lines().size(), 6u);

    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "badResult", "()Z"));
    // This mismatch can only be seen after the handler has run, since the signature promises a
    // boolean and the float comes from the handler. So runs goes up to 1 and the caller still gets
    // false.
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(t));  // the host answered with the wrong type
    EXPECT_EQ(runs, 1);

    // Calling through an info that was never filled, or whose look-up failed, gives the failure
    // value too, so callers that ignore the result of the look-up do not crash.
    HostMethodInfo neverFound;
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(neverFound));
    EXPECT_FALSE(JavaHost::getStaticMethodInfo(neverFound, kActivity, "missing", "()Z"));
    EXPECT_FALSE(JavaHost::callStaticBooleanMethod(neverFound));
    EXPECT_EQ(runs, 1);
}

TEST_F(JavaHostTest, NothingIsCachedBetweenCalls) {
    registry_->add(kActivity, "GetBannerHeight", "()F", [](const auto&) { return HostResult{50.0f}; });
    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "GetBannerHeight", "()F"));
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 50.0f);

    // Adding the same class, name and signature again replaces the handler; the next look-up and
    // call give 90 instead of 50.
    registry_->add(kActivity, "GetBannerHeight", "()F", [](const auto&) { return HostResult{90.0f}; });
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "GetBannerHeight", "()F"));
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 90.0f);

    registry_->remove(kActivity, "GetBannerHeight", "()F");
    // `t` still comes from a successful look-up, yet the call fails, so an info does not keep a
    // removed handler usable.
    EXPECT_EQ(JavaHost::callStaticFloatMethod(t), 0.0f) << "removed after the look-up";
    EXPECT_FALSE(JavaHost::getStaticMethodInfo(t, kActivity, "GetBannerHeight", "()F"));
}

TEST_F(JavaHostTest, EveryCallIsRecordedWithFrameAndArguments) {
    uint64_t frame = 7;
    JavaHost::setFrameCounter([&] { return frame; });
    registry_->add(kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V", [](const auto&) { return HostResult{}; });
    registry_->add(kActivity, "vibrateSuperLight", "()V", [](const auto&) { return HostResult{}; });
    std::vector<HostCall> observed;
    // Set on the registry and not on JavaHost. It captures locals by reference, so it may be
    // called only while this test runs.
    registry_->setCallObserver([&](const HostCall& call) { observed.push_back(call); });

    HostMethodInfo t;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "LogFireBaseEvent", "(Ljava/lang/String;)V"));
    JavaHost::callStaticVoidMethod(t, "select_endless");
    frame = 9;
    ASSERT_TRUE(JavaHost::getStaticMethodInfo(t, kActivity, "vibrateSuperLight", "()V"));
    JavaHost::callStaticVoidMethod(t);

    // Two look-ups and two calls were made, and only the calls are recorded. The first keeps frame
    // 7 although the counter has moved on to 9, so the frame is stored at the time of the call.
    ASSERT_EQ(registry_->calls().size(), 2u);
    EXPECT_EQ(observed.size(), 2u);
    const HostCall& first = registry_->calls()[0];
    EXPECT_EQ(first.frame, 7u);
    EXPECT_EQ(first.className, kActivity);
    EXPECT_EQ(first.methodName, "LogFireBaseEvent");
    ASSERT_EQ(first.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(first.args[0]), "select_endless");
    EXPECT_EQ(registry_->callsTo("vibrateSuperLight").size(), 1u);
    EXPECT_EQ(registry_->callsTo("vibrateSuperLight")[0].frame, 9u);
    EXPECT_TRUE(registry_->callsTo("vibrateLight").empty());
}

// An array parameter cannot be carried, so add() returns false, keeps nothing and logs the name
// once. The mistake shows at registration instead of at the first call.
TEST_F(JavaHostTest, RegistryRefusesSignaturesItCannotCarry) {
    LogCapture log;
    EXPECT_FALSE(registry_->add(kActivity, "share", "([Ljava/lang/String;)V", [](const auto&) { return HostResult{}; }));
    EXPECT_FALSE(registry_->has(kActivity, "share", "([Ljava/lang/String;)V"));
    EXPECT_EQ(log.count("share"), 1u);
}

TEST(MainThreadQueueTest, CallbacksFromAnotherThreadRunOnTheDrainingThreadInOrder) {
    // These tests use no fixture, so they empty the static queue themselves; a leftover callback
    // would be counted in `ran`.
    JavaHost::drainMainThreadQueue();
    constexpr int kCallbacks = 2000;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;  // touched only by callbacks, so only on the main thread
    // Atomic because a callback that did run on the wrong thread would raise it from there.
    std::atomic<int> offMain{0};
    std::atomic<bool> producing{true};

    std::thread host([&] {
        for (int i = 0; i < kCallbacks; ++i)
            JavaHost::runOnMainThread([&, i] {
                // `i` is captured by value because the callback runs later, when the loop has
                // moved on; the rest is captured by reference and lives until after the join.
                if (std::this_thread::get_id() != mainThread) ++offMain;
                order.push_back(i);
            });
        // Set only after the last callback is queued, so once the main thread sees false nothing
        // more will be added.
        producing = false;
    });
    // Drain while the host thread is still queueing, as the director does once per frame.
    size_t ran = 0;
    while (producing) ran += JavaHost::drainMainThreadQueue();
    host.join();
    // Callbacks may have been queued between the last drain of the loop and the flag turning
    // false. This drain, after the join, picks them up; without it `ran` could fall short of 2000.
    ran += JavaHost::drainMainThreadQueue();

    EXPECT_EQ(ran, static_cast<size_t>(kCallbacks));
    EXPECT_EQ(offMain, 0);
    ASSERT_EQ(order.size(), static_cast<size_t>(kCallbacks));
    // ASSERT stops at the first number out of place instead of reporting up to 2000 failures.
    for (int i = 0; i < kCallbacks; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
}

// A drain runs only what was queued when it began. The outer callback queues the inner one while
// running, so the drains report 1, 1 and 0. A callback that queues itself again therefore runs
// once per drain and cannot hold up a frame forever.
TEST(MainThreadQueueTest, ACallbackQueuedWhileDrainingWaitsForTheNextDrain) {
    JavaHost::drainMainThreadQueue();
    int runs = 0;
    JavaHost::runOnMainThread([&] {
        ++runs;
        JavaHost::runOnMainThread([&] { ++runs; });
    });
    EXPECT_EQ(JavaHost::drainMainThreadQueue(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(JavaHost::drainMainThreadQueue(), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(JavaHost::drainMainThreadQueue(), 0u);
}

}  // namespace
