/*
 * Checks how log messages are delivered to registered hooks: from many threads at once, while
 * hooks change the hook list, and when hooks throw. Hooks belong to the process, not to a test, so
 * the fixture collects the token of each one it adds and removes them at the end. Console output
 * is off meanwhile, leaving the hooks as the observed output.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleSink(false); }
    // Hooks capture test locals by reference, so they must not outlive the test. A hook may
    // already have removed itself, so RemoveHook is also called here with tokens that are no
    // longer registered.
    void TearDown() override {
        for (int token : _tokens) Log::RemoveHook(token);
        Log::SetConsoleSink(true);
    }
    int Add(LogHook hook) {
        int token = Log::AddHook(std::move(hook));
        _tokens.push_back(token);
        return token;
    }

    std::vector<int> _tokens;
};

TEST_F(LogTest, HookGetsEveryMessageFromManyThreadsExactlyOnce) {
    constexpr int Threads = 8;
    constexpr int PerThread = 400;
    std::mutex mutex;
    std::map<std::string, int> seen;
    int badTraces = 0;
    Add([&](const std::string& text, const std::string& trace, LogLevel level) {
        // The hook runs on behalf of eight logging threads, so it guards its own map and counter.
        std::lock_guard lock(mutex);
        ++seen[text];
        // The trace has to name this source file, where the message was logged.
        if (trace.find("log_test.cpp") == std::string::npos || level != LogLevel::Warning) ++badTraces;
    });

    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < PerThread; ++i) Log::Warning("thread " + std::to_string(t) + " message " + std::to_string(i));
        });
    }
    for (auto& thread : threads) thread.join();

    std::lock_guard lock(mutex);
    // 8 threads times 400 distinct texts give 3200 keys; a lost message lowers the size, a
    // repeated one raises a count above 1.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(Threads * PerThread));
    for (const auto& [text, count] : seen) EXPECT_EQ(count, 1) << text;
    EXPECT_EQ(badTraces, 0);
}

TEST_F(LogTest, HookMayAddAndRemoveHooksInsideItself) {
    std::vector<std::string> calls;
    int later = 0;
    int self = 0;
    // The token is captured by reference because Add returns it only after the lambda is built; it
    // is set by the time a message arrives.
    self = Add([&](const std::string& text, const std::string&, LogLevel) {
        calls.push_back("self " + text);
        Log::RemoveHook(self);
        Log::RemoveHook(later);  // not yet called for this message
        Add([&](const std::string& t, const std::string&, LogLevel) { calls.push_back("added " + t); });
        Log::Info("logged from inside a hook");  // console only: no hook sees it
    });
    later = Add([&](const std::string& text, const std::string&, LogLevel) { calls.push_back("later " + text); });

    Log::Info("one");
    Log::Info("two");
    // "one" reaches only the first hook, which removes itself and the second before the second's
    // turn. The hook it adds sees neither "one" nor the nested message, and receives "two" alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"self one", "added two"}));
}

TEST_F(LogTest, ThrowingHookDoesNotStopOthersOrLaterMessages) {
    int calls = 0;
    // An int is not a std::exception, so containing it takes a catch-all handler. The counting
    // hook is registered after both throwers, so it is reached only if each throw is contained.
    Add([](const std::string&, const std::string&, LogLevel) { throw 1; });
    Add([](const std::string&, const std::string&, LogLevel) { throw std::runtime_error("hook broke"); });
    Add([&](const std::string&, const std::string&, LogLevel) { ++calls; });
    Log::Error("first");
    Log::Error("second");
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace engine
