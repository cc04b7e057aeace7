#pragma once
// Checks for programmer errors: a dead handle dereferenced, a lifecycle call out of
// order, a component reached after its object was freed. They abort with the broken
// rule in debug, sanitizer and fuzz builds and cost nothing in Release.
//
//   FLING_ASSERT(handle.Get() != nullptr, "a dead Handle was dereferenced");
//
// Never use them for damaged outside input (save files, levels, replays, frames from
// the network): that is not a programmer error and gets a typed error instead.

// Debug builds check by default; sanitizer and fuzz builds get FLING_CHECKS=1 from
// the build (they are optimised, so NDEBUG is set there too).
#if !defined(FLING_CHECKS) && !defined(NDEBUG)
#define FLING_CHECKS 1
#endif

namespace engine {

/// Prints "Programmer error: <rule> (failed: <condition>) at <file>:<line>" to
/// stderr and aborts. Reached only through FLING_ASSERT.
[[noreturn]] void AssertFailed(const char* condition, const char* rule, const char* file, int line);

}  // namespace engine

#if defined(FLING_CHECKS) && FLING_CHECKS
/// Aborts with `rule` (a plain sentence naming the lapse) when `condition` is false.
#define FLING_ASSERT(condition, rule) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, rule, __FILE__, __LINE__))
/// Compiles `statement` only where the checks are on (book-keeping the checks need).
#define FLING_CHECKED(statement) statement
#else
#define FLING_ASSERT(condition, rule) static_cast<void>(0)
#define FLING_CHECKED(statement) static_cast<void>(0)
#endif
