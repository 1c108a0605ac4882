// The histories kept for the state dump (log, audio and bridge traces) hold the recent
// past without growing for ever on long runs: between `keep` and twice that many
// entries, trimmed in bulk so an append costs O(1). A dump needs the recent past, a whole
// session's when it can: random play writes some thirty log lines per event (50,000 lines,
// about 3 MB, hold 1,500 events), but only one audio or bridge call per two or three
// (10,000 entries hold the audio and bridge traces of 20,000 events).
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

constexpr size_t kKeptLogLines = 50000;
constexpr size_t kKeptTraceEntries = 10000;  // audio and bridge calls

template <class T>
void appendBounded(std::vector<T>& history, T entry, size_t keep = kKeptTraceEntries) {
    if (history.size() >= 2 * keep) history.erase(history.begin(), history.end() - keep);
    history.push_back(std::move(entry));
}

}  // namespace eng
