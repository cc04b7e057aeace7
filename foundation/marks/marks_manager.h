#pragma once
// Counted notification marks registered under paths of names.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"

/// Static in-memory registry of marks. A name's count is the sum over every
/// registered path that contains it, so a badge on a screen button also counts the
/// marks below it. Never stored. Main thread only.
class MarksManager {
public:
    /// One registered mark: its path of names, outermost first, and its count
    /// (never 0 while registered).
    struct MarkPath {
        std::vector<std::string> Marks;
        int Count = 0;
        /// A path with its count.
        MarkPath(std::vector<std::string> marks, int count) : Marks(std::move(marks)), Count(count) {}
    };

    /// Registers or updates the mark named by the path's last name; 0 clears it. Then
    /// raises MarkChanged for each name of the given path with its new count (nothing
    /// when the stored count was already `count`). An empty path does nothing.
    static void SetMark(int count, const std::vector<std::string>& path);
    /// SetMark with count 1 when checked, else 0.
    static void SetMark(bool isChecked, const std::vector<std::string>& path);
    /// SetMark with count 1.
    static void SetMark(const std::vector<std::string>& path);
    /// Sum of the counts of every path that contains the name (exact comparison).
    static int GetMarkCount(std::string_view name);
    /// True when GetMarkCount(name) is above 0.
    static bool GetMark(std::string_view name);
    /// Removes the first path ending in the name and raises MarkChanged for each of
    /// its names; nothing when there is none.
    static void ClearMark(std::string_view name);

    /// Raised with a name and its new count. Handlers may set or clear marks and
    /// subscribe or unsubscribe while it runs.
    static engine::Event<const std::string&, int>& MarkChanged();

    /// The registered paths in registration order.
    static const std::vector<MarkPath>& Paths();
    /// Forgets every mark and handler (tests).
    static void Reset();
};
