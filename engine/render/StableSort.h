#pragma once
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// Stable sorts that take no memory of their own once warm. std::stable_sort asks the heap for a buffer on
// every call, and the renderer sorts its lists every frame.

// Insertion sort, for short lists.
template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i))) continue;
        auto moving = std::move(*i);
        It j = i;
        do {
            *j = std::move(*std::prev(j));
            --j;
        } while (j != first && less(moving, *std::prev(j)));
        *j = std::move(moving);
    }
}

// A merge sort through `scratch`, which keeps its size from call to call (the two may trade buffers).
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
    constexpr size_t kRun = 16;
    const size_t n = items.size();
    for (size_t i = 0; i < n; i += kRun)
        InsertionSort(items.begin() + static_cast<std::ptrdiff_t>(i),
                      items.begin() + static_cast<std::ptrdiff_t>(std::min(n, i + kRun)), less);
    if (n <= kRun) return;
    scratch.resize(n);
    std::vector<T>* from = &items;
    std::vector<T>* to = &scratch;
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const auto at = [&](size_t k) { return from->begin() + static_cast<std::ptrdiff_t>(std::min(n, k)); };
            std::merge(at(lo), at(lo + width), at(lo + width), at(lo + 2 * width),
                       to->begin() + static_cast<std::ptrdiff_t>(lo), less);
        }
        std::swap(from, to);
    }
    if (from != &items) items.swap(scratch);
}

}  // namespace engine
