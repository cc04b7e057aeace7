/*
 * Keeps a process-wide list of name paths with counts and tells subscribers when a count may have
 * changed. A path is identified by its last name alone, while counting looks at all names in it.
 * Changes are stored first and raised afterwards, so handlers read the new totals.
 */
#include "foundation/marks/marks_manager.h"

#include <cstdint>
#include <memory>

namespace {

struct Registry {
    std::vector<MarksManager::MarkPath> paths;
    std::unique_ptr<engine::Event<const std::string&, int>> changed =
        std::make_unique<engine::Event<const std::string&, int>>();
};

Registry& R() {
    static Registry registry;
    return registry;
}

// Index of the first path whose last name is `name`, or -1.
int FindByLast(std::string_view name) {
    auto& paths = R().paths;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!paths[i].Marks.empty() && paths[i].Marks.back() == name) return static_cast<int>(i);
    return -1;
}

void Raise(const std::vector<std::string>& names) {
    // `names` is the caller's copy: handlers may change the registry meanwhile.
    for (const auto& name : names) R().changed->Invoke(name, MarksManager::GetMarkCount(name));
}

}  // namespace

void MarksManager::SetMark(int count, const std::vector<std::string>& path) {
    if (path.empty()) return;
    if (count == 0) {
        ClearMark(path.back());
        return;
    }
    int found = FindByLast(path.back());
    if (found >= 0) {
        MarkPath& existing = R().paths[static_cast<std::size_t>(found)];
        if (existing.Count == count) return;
        existing.Count = count;  // its names stay as first registered
    } else {
        R().paths.emplace_back(path, count);
    }
    // A copy, because the argument may refer to Marks inside the registry, which a handler can
    // erase during Raise.
    const std::vector<std::string> names = path;
    Raise(names);
}

void MarksManager::SetMark(bool isChecked, const std::vector<std::string>& path) { SetMark(isChecked ? 1 : 0, path); }

void MarksManager::SetMark(const std::vector<std::string>& path) { SetMark(1, path); }

int MarksManager::GetMarkCount(std::string_view name) {
    // With {A, B} at 2 and {A, C} at 3, A counts 5 and B counts 2. Summing in 64 bits lets the
    // total pass the int range without wrapping before it is limited.
    long long sum = 0;
    for (const auto& path : R().paths) {
        for (const auto& mark : path.Marks) {
            if (mark == name) {
                // A name repeated within one path counts once.
                sum += path.Count;
                break;
            }
        }
    }
    // Counts are 32-bit; a sum beyond the range stays at its end.
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int>(sum);
}

bool MarksManager::GetMark(std::string_view name) { return GetMarkCount(name) > 0; }

void MarksManager::ClearMark(std::string_view name) {
    int found = FindByLast(name);
    if (found < 0) return;
    auto& paths = R().paths;
    // The names are moved out before erase destroys the path, and raised after it, so the counts
    // sent no longer include the cleared mark.
    std::vector<std::string> names = std::move(paths[static_cast<std::size_t>(found)].Marks);
    paths.erase(paths.begin() + found);
    Raise(names);
}

engine::Event<const std::string&, int>& MarksManager::MarkChanged() { return *R().changed; }

const std::vector<MarksManager::MarkPath>& MarksManager::Paths() { return R().paths; }

void MarksManager::Reset() {
    R().paths.clear();
    // Replacing the event object drops its handlers, so a reference from MarkChanged must be
    // fetched again afterwards.
    R().changed = std::make_unique<engine::Event<const std::string&, int>>();
}
