// The histories kept for the state dump (log, audio and bridge traces) hold the recent
// past without growing for ever on long runs: between `keep` and twice that many
// entries, trimmed in bulk so an append costs O(1).
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

constexpr size_t kKeptHistory = 50000;

template <class T>
void appendBounded(std::vector<T>& history, T entry, size_t keep = kKeptHistory) {
    if (history.size() >= 2 * keep) history.erase(history.begin(), history.end() - keep);
    history.push_back(std::move(entry));
}

}  // namespace eng
