/*
 * Checks how an event keeps and calls its handlers, and how the tokens returned by Add control
 * their lifetime. A handler stays subscribed until its token is removed, overwritten or destroyed,
 * or the event is cleared or destroyed, so the tests hold each token in a named variable. The
 * fixture tests change the handler list from inside a running Invoke and compare the recorded call
 * order. The last tests let a handler destroy the event or throw, which must not disturb the
 * dispatch around it.
 */
#include "engine/base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace engine {
namespace {

TEST(EventTest, HandlersRunInOrderWithTheArguments) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    auto record = [&](char name) {
        return [&calls, name](int n, const std::string& s) { calls.push_back(name + std::to_string(n) + s); };
    };
    Subscription a = event.Add(record('a'));
    Subscription b = event.Add(record('b'));
    EXPECT_EQ(event.Count(), 2u);
    event.Invoke(1, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x"}));

    // Clear also deactivates tokens that are still held, so their later destruction has nothing
    // left to remove.
    event.Clear();
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_FALSE(a.IsActive());
    event.Invoke(2, "y");
    EXPECT_EQ(calls.size(), 2u);
}

TEST(EventTest, TokensUnsubscribe) {
    Event<> event;
    int calls = 0;
    {
        Subscription scoped = event.Add([&] { ++calls; });
        EXPECT_TRUE(scoped.IsActive());
        event.Invoke();
    }
    event.Invoke();  // the scoped one is gone
    EXPECT_EQ(calls, 1);

    Subscription token = event.Add([&] { ++calls; });
    event.Remove(token);
    EXPECT_FALSE(token.IsActive());
    event.Invoke();
    EXPECT_EQ(calls, 1);

    Subscription moved = event.Add([&] { ++calls; });
    Subscription target = event.Add([&] { calls += 100; });
    // The count goes from 1 to 2. Had target's old handler survived the assignment, it would be
    // 102.
    target = std::move(moved);  // the handler target held is removed, moved's is kept
    event.Invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, TokenMayOutliveItsEvent) {
    Subscription token;
    {
        Event<> event;
        token = event.Add([] {});
    }
    EXPECT_FALSE(token.IsActive());
    // Removing through a token whose event is gone must do nothing rather than reach into the dead
    // event.
    token.Remove();
}

// Changes made by handlers while the event dispatches.
class EventDispatchTest : public ::testing::Test {
protected:
    // The handler keeps its own copy of the name but refers to the fixture's _calls. The caller
    // must hold the returned token, or the handler is unsubscribed at once.
    Subscription Record(const std::string& name) {
        return _event.Add([this, name] { _calls.push_back(name); });
    }

    Event<> _event;
    std::vector<std::string> _calls;
};

TEST_F(EventDispatchTest, HandlerAddedDuringDispatchWaitsForTheNext) {
    Subscription added;
    Subscription adder = _event.Add([&] {
        _calls.push_back("adder");
        // Adds just once. Assigning a new token in the second dispatch would unsubscribe the first
        // "added" handler before its turn, and the replacement would again have to wait.
        if (!added.IsActive()) added = Record("added");
    });
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"adder"}));
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"adder", "adder", "added"}));
}

TEST_F(EventDispatchTest, HandlerRemovedDuringDispatchIsNotCalledAfter) {
    Subscription first = Record("first");
    // Declared ahead of the handlers because the remover captures these tokens by reference; they
    // are filled in before the first Invoke.
    Subscription later;
    Subscription self;
    Subscription remover = _event.Add([&] {
        _calls.push_back("remover");
        later.Remove();
        first.Remove();  // already called in this dispatch
        self.Remove();
    });
    self = _event.Add([&] { _calls.push_back("self"); });
    later = Record("later");
    Subscription last = Record("last");

    _event.Invoke();
    // "self" and "later" come after the remover and are skipped, while "last" still runs: removals
    // in mid-dispatch must not shift the walk past a remaining handler.
    EXPECT_EQ(_calls, (std::vector<std::string>{"first", "remover", "last"}));
    _calls.clear();
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"remover", "last"}));
    EXPECT_EQ(_event.Count(), 2u);
}

TEST_F(EventDispatchTest, HandlerRemovingItselfFinishesItsCall) {
    Subscription self;
    std::string captured = "still alive";
    self = _event.Add([&, text = captured] {
        // Removal comes before the captured text is read, so the event has to keep the running
        // handler's function object until the call returns.
        self.Remove();
        _calls.push_back(text);  // the handler's captures outlive its removal
    });
    _event.Invoke();
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"still alive"}));
}

TEST_F(EventDispatchTest, ClearDuringDispatchStopsTheRest) {
    Subscription addedAfterClear;
    Subscription clearer = _event.Add([&] {
        _calls.push_back("clearer");
        _event.Clear();
        // This one must survive the Clear just before it, yet not run in the current dispatch. It
        // is the sole handler in the second Invoke.
        addedAfterClear = Record("added after clear");
    });
    Subscription next = Record("next");
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"clearer"}));
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"clearer", "added after clear"}));
}

TEST_F(EventDispatchTest, NestedDispatchSeesTheSameHandlers) {
    int depth = 0;
    Subscription outer = _event.Add([&] {
        _calls.push_back("outer" + std::to_string(depth));
        // Only the outermost call recurses. The nested dispatch runs "outer1" and "inner" to the
        // end, then the first dispatch goes on with its own "inner".
        if (depth++ == 0) _event.Invoke();
    });
    Subscription inner = Record("inner");
    _event.Invoke();
    EXPECT_EQ(_calls, (std::vector<std::string>{"outer0", "outer1", "inner", "inner"}));
}

TEST(EventTest, HandlerMayDestroyTheEvent) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    // The reset destroys the event while its Invoke is still on the stack, so Invoke may not touch
    // the event's members after this handler returns.
    Subscription killer = event->Add([&] { event.reset(); });
    Subscription after = event->Add([&] { ++calls; });
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(after.IsActive());
}

TEST(EventTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    // Keeps the expected exceptions out of the test's console output; switched back on below.
    Log::SetConsoleSink(false);
    std::vector<std::string> exceptions;
    int hook = Log::AddHook([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Exception) exceptions.push_back(text);
    });

    Event<> event;
    int calls = 0;
    Subscription a = event.Add([] { throw std::runtime_error("handler broke"); });
    Subscription b = event.Add([&] { ++calls; });
    // Not derived from std::exception, so it has no what() text. It must still be caught and
    // logged, and the second entry is therefore checked by count alone.
    Subscription c = event.Add([] { throw 42; });
    Subscription d = event.Add([&] { ++calls; });
    event.Invoke();

    // The hook refers to the local `exceptions`, so it must be gone before the test returns.
    Log::RemoveHook(hook);
    Log::SetConsoleSink(true);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_EQ(exceptions[0], "handler broke");
    // Throwing does not unsubscribe a handler.
    EXPECT_EQ(event.Count(), 4u);
}

}  // namespace
}  // namespace engine
