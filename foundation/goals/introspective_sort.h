#pragma once
// The list sort the goal ladder's shuffle runs through. The ladder's order is stored
// only as an index into it, so the exact sequence of comparisons is part of the saved
// format: never change this algorithm.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

/// Sorts `items` in place with `compare` (negative: a before b). Ranges of up to 16
/// entries go by insertion sort (two and three entries by compare-and-swap), larger
/// ones are split around a median-of-three pivot, and a range nested too deep falls
/// back to heap sort. Every scan is bounded by the range, so a comparison that answers
/// at random (the ladder's shuffle) still ends and never reads outside the list.
template <class T>
void IntrospectiveSort(std::vector<T>& items, const std::function<int(const T&, const T&)>& compare) {
    using Index = std::ptrdiff_t;
    constexpr Index InsertionThreshold = 16;
    auto swapIfGreater = [&](Index i, Index j) {
        if (i != j && compare(items[i], items[j]) > 0) std::swap(items[i], items[j]);
    };
    auto insertionSort = [&](Index lo, Index hi) {
        for (Index i = lo; i < hi; ++i) {
            Index j = i;
            T t = items[i + 1];
            while (j >= lo && compare(t, items[j]) < 0) {
                items[j + 1] = items[j];
                --j;
            }
            items[j + 1] = t;
        }
    };
    auto downHeap = [&](Index i, Index n, Index lo) {
        T d = items[lo + i - 1];
        while (i <= n / 2) {
            Index child = 2 * i;
            if (child < n && compare(items[lo + child - 1], items[lo + child]) < 0) ++child;
            if (!(compare(d, items[lo + child - 1]) < 0)) break;
            items[lo + i - 1] = items[lo + child - 1];
            i = child;
        }
        items[lo + i - 1] = d;
    };
    auto heapSort = [&](Index lo, Index hi) {
        const Index n = hi - lo + 1;
        for (Index i = n / 2; i >= 1; --i) downHeap(i, n, lo);
        for (Index i = n; i > 1; --i) {
            std::swap(items[lo], items[lo + i - 1]);
            downHeap(1, i - 1, lo);
        }
    };
    auto partition = [&](Index lo, Index hi) {
        const Index mid = lo + (hi - lo) / 2;
        swapIfGreater(lo, mid);
        swapIfGreater(lo, hi);
        swapIfGreater(mid, hi);
        T pivot = items[mid];
        std::swap(items[mid], items[hi - 1]);
        Index left = lo;
        Index right = hi - 1;
        while (left < right) {
            while (left < hi - 1 && compare(items[++left], pivot) < 0) {
            }
            while (right > lo && compare(pivot, items[--right]) < 0) {
            }
            if (left >= right) break;
            std::swap(items[left], items[right]);
        }
        if (left != hi - 1) std::swap(items[left], items[hi - 1]);
        return left;
    };
    std::function<void(Index, Index, int)> introSort = [&](Index lo, Index hi, int depthLimit) {
        while (hi > lo) {
            const Index size = hi - lo + 1;
            if (size <= InsertionThreshold) {
                if (size == 2) {
                    swapIfGreater(lo, hi);
                } else if (size == 3) {
                    swapIfGreater(lo, hi - 1);
                    swapIfGreater(lo, hi);
                    swapIfGreater(hi - 1, hi);
                } else {
                    insertionSort(lo, hi);
                }
                return;
            }
            if (depthLimit == 0) {
                heapSort(lo, hi);
                return;
            }
            --depthLimit;
            const Index p = partition(lo, hi);
            introSort(p + 1, hi, depthLimit);
            hi = p - 1;
        }
    };
    if (items.size() < 2) return;
    int log2 = 0;
    for (std::size_t n = items.size(); n > 1; n >>= 1) ++log2;
    introSort(0, static_cast<Index>(items.size()) - 1, 2 * (log2 + 1));
}
