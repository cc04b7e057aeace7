/*
 * Walks two values of the same type in step and collects a text line wherever they part. Compare
 * is overloaded by shape: containers, pointers and variants are unwrapped until plain values meet
 * ==, while a record's own NrbfMap drives a FieldWalker that calls back into Compare. The path
 * string grows on the way down. Differences and _pairs last for the whole walk, so each pair of
 * graphs needs a fresh GraphEqual.
 */
#pragma once
// Field-by-field comparison of two record graphs, for the stream tests: reports
// each differing path, and checks that shared records are shared the same way.

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/nrbf/serializer.h"

namespace nrbf_cases {

class GraphEqual {
public:
    /// Differences found so far, one "path: what" line each.
    std::vector<std::string> Differences;

    template <class T>
    void Compare(const std::string& path, const T& a, const T& b) {
        // A record is compared only through the fields its NrbfMap names, so a field left out of
        // the map goes unnoticed. Other types need operator==, under which a NaN differs even from
        // itself.
        if constexpr (engine::nrbf::Record<T>) {
            FieldWalker walker{*this, path, &a, &b};
            T::NrbfMap(a, walker);
        } else {
            if (!(a == b)) {
                Differences.push_back(path + ": values differ");
            }
        }
    }

    template <class T>
    void Compare(const std::string& path, const std::optional<T>& a, const std::optional<T>& b) {
        if (a.has_value() != b.has_value()) {
            Differences.push_back(path + (a ? ": absent on the right" : ": absent on the left"));
        } else if (a) {
            Compare(path, *a, *b);
        }
    }

    template <class T>
    void Compare(const std::string& path, const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
        if (!a || !b) {
            if (a || b) {
                Differences.push_back(path + ": null on one side");
            }
            return;
        }
        // The pair is stored before descending, so a cycle ends at the second visit instead of
        // recursing forever. If left items 0 and 1 share one Position but the right has two, item
        // 0 stores the pair and item 1 then meets another right pointer, which is reported.
        auto [it, isNew] = _pairs.emplace(a.get(), b.get());
        if (!isNew) {
            if (it->second != b.get()) {
                Differences.push_back(path + ": shared differently");
            }
            return;
        }
        Compare(path, *a, *b);
    }

    template <class T>
    void Compare(const std::string& path, const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) {
            Differences.push_back(path + ": " + std::to_string(a.size()) + " elements vs " + std::to_string(b.size()));
            return;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            Compare(path + "[" + std::to_string(i) + "]", T(a[i]), T(b[i]));
        }
    }

    template <class K, class V>
    void Compare(const std::string& path, const std::map<K, V>& a, const std::map<K, V>& b) {
        if (a.size() != b.size()) {
            Differences.push_back(path + ": " + std::to_string(a.size()) + " entries vs " + std::to_string(b.size()));
            return;
        }
        // Both maps iterate in key order and have equal sizes, so one end check serves both. The
        // walk stops at the first unequal key, since later entries could be paired wrongly.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (!(ia->first == ib->first)) {
                Differences.push_back(path + ": keys differ");
                return;
            }
            Compare(path + "[" + Key(ia->first) + "]", ia->second, ib->second);
        }
    }

    template <class... Ts>
    void Compare(const std::string& path, const std::variant<Ts...>& a, const std::variant<Ts...>& b) {
        if (a.index() != b.index()) {
            Differences.push_back(path + ": holds another kind");
            return;
        }
        std::visit([&](const auto& x) { Compare(path, x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
    }

    /// All differences as one text, for a test failure message.
    std::string Report() const {
        std::string out;
        for (const std::string& line : Differences) {
            out += line + "\n";
        }
        return out;
    }

private:
    template <class K>
    static std::string Key(const K& key) {
        std::ostringstream out;
        out << key;
        return out.str();
    }

    // Visits the fields of `a` and finds the same field of `b` at the same offset.
    struct FieldWalker {
        GraphEqual& owner;
        const std::string& path;
        const void* a;
        const void* b;
        template <class F>
        void operator()(const char* name, const F& field, engine::nrbf::ListTag = {}) {
            // Only the left field is passed in, so its byte distance from `a` is reused on `b`: Y
            // of a CustomVector3 lies 4 bytes in on both sides. NrbfMap must therefore pass direct
            // members, not local copies or things behind a pointer.
            auto offset = reinterpret_cast<const char*>(&field) - static_cast<const char*>(a);
            const F& other = *reinterpret_cast<const F*>(static_cast<const char*>(b) + offset);
            owner.Compare(path + "." + name, field, other);
        }
    };

    std::map<const void*, const void*> _pairs;
};

/// Compares two graphs; empty when they are equal.
template <class T>
std::string Differences(const T& expected, const T& actual) {
    GraphEqual equal;
    equal.Compare(std::string(T::NrbfName), expected, actual);
    return equal.Report();
}

}  // namespace nrbf_cases
