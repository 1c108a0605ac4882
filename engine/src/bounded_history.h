// The histories kept for the state dump (log, audio and bridge traces) hold the recent
// past without growing for ever on long runs: between `keep` and a quarter more entries,
// trimmed in bulk so an append costs O(1) (five moves at most, amortised). A dump needs
// the recent past, a whole session's when it can: random play writes some thirty log lines
// per event (50,000 lines, about 3 MB, hold 1,500 events), but only one audio or bridge
// call per two or three (10,000 entries hold the audio and bridge traces of 20,000 events).
// The log is bounded in bytes as well, so long lines cannot make it large: at 4 to 5 MiB,
// it holds fewer.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace eng {

constexpr size_t kKeptLogLines = 50000;
constexpr size_t kKeptLogBytes = size_t(4) << 20;
constexpr size_t kKeptTraceEntries = 10000;  // audio and bridge calls

// What a history may hold beyond what it keeps before it is trimmed: a quarter, so a full
// one takes little more than it keeps.
constexpr size_t slack(size_t keep) { return keep / 4 > 0 ? keep / 4 : 1; }

template <class T>
void appendBounded(std::vector<T>& history, T entry, size_t keep = kKeptTraceEntries) {
    if (history.size() >= keep + slack(keep)) history.erase(history.begin(), history.end() - long(keep));
    history.push_back(std::move(entry));
}

// Lines kept while there are at most a quarter more than `lines` of them taking at most a
// quarter more than `bytes` (each line's string and the text it holds apart from it);
// then the oldest go, down to `lines` taking `bytes`.
class BoundedLines {
public:
    explicit BoundedLines(size_t lines = kKeptLogLines, size_t bytes = kKeptLogBytes)
        : keepLines_(lines), keepBytes_(bytes) {}
    void append(std::string line) {
        bytes_ += footprint(line);
        lines_.push_back(std::move(line));
        if (lines_.size() < keepLines_ + slack(keepLines_) && bytes_ <= keepBytes_ + slack(keepBytes_)) return;
        size_t drop = 0;
        while (drop + 1 < lines_.size() && (lines_.size() - drop > keepLines_ || bytes_ > keepBytes_))
            bytes_ -= footprint(lines_[drop++]);
        lines_.erase(lines_.begin(), lines_.begin() + long(drop));
    }
    void clear() {
        lines_.clear();
        bytes_ = 0;
    }
    const std::vector<std::string>& lines() const { return lines_; }
    size_t bytes() const { return bytes_; }

private:
    static size_t footprint(const std::string& s) {
        const bool apart = s.capacity() > std::string().capacity();  // past the string's own room
        return sizeof(std::string) + (apart ? s.capacity() + 1 : 0);
    }
    size_t keepLines_, keepBytes_;
    size_t bytes_ = 0;
    std::vector<std::string> lines_;
};

}  // namespace eng
