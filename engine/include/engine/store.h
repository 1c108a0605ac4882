// The durable key-value store: bool, int and float values by key.
//
// flush() makes the writes durable (a temporary file of a unique name beside the store,
// fsync, rename, fsync of the directory). A store that is a symbolic link, even a
// dangling one, is written through to the file it names; the link stays. A missing, empty, truncated or corrupt file reads as empty and is kept
// aside as "<file>.corrupt"; a write that fails is logged and the previous file stays.
// A path that is no regular file (a directory, a FIFO, /dev/null) is never read, kept
// aside or replaced: the store starts empty and its flushes fail, logged. A float read
// as an int saturates (inf gives INT_MAX; NaN gives the default).
#pragma once
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace eng {

using StoreValue = std::variant<bool, int, float>;

class Store {
public:
    static Store& get();
    // Default: $XDG_DATA_HOME/mivolune/store (or ~/.local/share/mivolune/store).
    static std::string defaultPath();
    void open(const std::string& path);  // loads the file
    const std::string& path() const { return path_; }
    // No file at all: the values last for this run only (where no file can be written).
    // flush() then writes nothing and returns false, logging nothing more.
    void openInMemory();
    bool inMemory() const { return inMemory_; }
    bool isOpen() const { return inMemory_ || !path_.empty(); }

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    bool has(const std::string& key) const;
    bool flush();  // false (and a log line) when the write failed
    // Flushes since open() that failed to write the file (a headless run reports them).
    int failedFlushes() const { return failedFlushes_; }
    // Called after each flush that wrote the file: where a file is not yet durable when
    // written (the web page's, in memory until copied to the browser's database), this
    // is the moment to copy it. Null: none.
    void setFlushedHandler(std::function<void()> handler) { flushed_ = std::move(handler); }
    const std::map<std::string, StoreValue>& values() const { return values_; }
    void clear();  // in memory only

private:
    Store() = default;
    std::string path_;
    bool inMemory_ = false;
    int failedFlushes_ = 0;
    std::map<std::string, StoreValue> values_;
    std::function<void()> flushed_;
};

}  // namespace eng
