#pragma once
// Ranges, chance tests, seeded runs and random picks over the shared generator.

#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/base/random.h"

/// Static facade over the game's one shared generator (engine::Random). Its first use
/// seeds the generator with the millisecond (0..999) of the local time. Main thread only.
class KSRandom {
public:
    KSRandom() = delete;

    /// A uniform float in [0, 1], both ends included.
    static float Value();
    /// A uniform integer in [min, max), or [min, max] when inclusive; min when the
    /// range is empty.
    static int Range(int min, int max, bool inclusive = false);
    /// A uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Draws r in 1..99 and returns chance >= r: 0 never, 99 and above always.
    static bool Chance(int chance);
    /// Draws r in [0, 100] and returns r < chance: 0 never, 100 all but when r is 100.
    static bool Chance(float chance);
    /// The same as Chance.
    static bool AsChance(int chance) { return Chance(chance); }
    /// The same as Chance.
    static bool AsChance(float chance) { return Chance(chance); }

    /// Runs the action with the generator seeded by `seed`, then puts the generator's
    /// state back (also when the action throws), so the draws outside go on as if
    /// nothing had been drawn. A null action only seeds and restores.
    static void WithSeed(std::int32_t seed, const std::function<void()>& action);
    /// The same, returning the function's result (T's default for a null function).
    template <class T>
    static T WithSeed(std::int32_t seed, const std::function<T()>& function) {
        T result{};
        WithSeed(seed, std::function<void()>([&] {
                     if (function) result = function();
                 }));
        return result;
    }
    /// The same as WithSeed.
    static void AsSeed(std::int32_t seed, const std::function<void()>& action) { WithSeed(seed, action); }
    /// The same as WithSeed.
    template <class T>
    static T AsSeed(std::int32_t seed, const std::function<T()>& function) {
        return WithSeed<T>(seed, function);
    }

    /// An element at a uniform index of a copy of the collection. An empty collection
    /// has none: throws std::out_of_range without drawing.
    template <class C>
    static auto GetRandom(const C& collection) {
        using T = std::remove_cvref_t<decltype(*std::begin(collection))>;
        std::vector<T> items(std::begin(collection), std::end(collection));
        if (items.empty()) throw std::out_of_range("KSRandom.GetRandom: the collection is empty");
        return items[static_cast<std::size_t>(Range(0, static_cast<int>(items.size())))];
    }

    /// Forgets that the generator was seeded, so the next use seeds it again (tests).
    static void ResetSeeding();

private:
    static void EnsureSeeded();
};
