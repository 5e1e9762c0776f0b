// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "platform/automation/Registry.h"

namespace {

// The smallest object the registry can hold.
struct Thing : automation::Object {};

// Gives the number of the rt::Failure the call throws, or 0 when it returns.
int NumberOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const rt::Failure& failure) {
        return failure.Number();
    }
    return 0;
}

// Registering a finder does not call it; two asks call it once, so what it found, even nothing, is
// kept, and nothing gives kCannotCreateObject on each ask.
TEST(RunningFinder, LooksOnlyWhenAskedAndKeepsWhatItFound) {
    struct Case {
        const char* what;
        bool finds;
    };
    for (const Case& c : {Case{"an instance", true}, Case{"none", false}}) {
        SCOPED_TRACE(c.what);
        automation::Registry registry;
        auto thing = std::make_shared<Thing>();
        int looked = 0;
        registry.SetRunningFinder("App", [&]() -> std::shared_ptr<automation::Object> {
            ++looked;
            return c.finds ? thing : nullptr;
        });
        EXPECT_EQ(looked, 0);
        for (int ask = 0; ask < 2; ++ask) {
            if (c.finds)
                EXPECT_EQ(registry.GetRunning("App"), thing);
            else
                EXPECT_EQ(NumberOf([&] { registry.GetRunning("App"); }), rt::kCannotCreateObject);
        }
        EXPECT_EQ(looked, 1);
    }
}

// An instance set by hand is returned without calling the finder; Clear and Unregister both drop
// finders, so afterwards both names fail without any call to it.
TEST(RunningFinder, AnInstanceSetByHandWinsAndClearDropsTheFinder) {
    automation::Registry registry;
    auto set = std::make_shared<Thing>();
    int looked = 0;
    auto finder = [&]() -> std::shared_ptr<automation::Object> {
        ++looked;
        return std::make_shared<Thing>();
    };
    registry.SetRunningFinder("App", finder);
    registry.SetRunning("App", set);
    EXPECT_EQ(registry.GetRunning("App"), set);
    registry.Clear();
    registry.SetRunningFinder("Other", finder);
    registry.Unregister("Other");
    EXPECT_EQ(NumberOf([&] { registry.GetRunning("App"); }), rt::kCannotCreateObject);
    EXPECT_EQ(NumberOf([&] { registry.GetRunning("Other"); }), rt::kCannotCreateObject);
    EXPECT_EQ(looked, 0);
}

// A finder that throws passes its own failure on to the first ask; the second ask is not sent to
// it again and gives kCannotCreateObject.
TEST(RunningFinder, AFinderThatFailsPassesItsFailureOnOnce) {
    automation::Registry registry;
    registry.SetRunningFinder("App", []() -> std::shared_ptr<automation::Object> {
        throw rt::Failure(rt::kPathNotFound, "no home");
    });
    EXPECT_EQ(NumberOf([&] { registry.GetRunning("App"); }), rt::kPathNotFound);
    EXPECT_EQ(NumberOf([&] { registry.GetRunning("App"); }), rt::kCannotCreateObject);
}

}  // namespace
