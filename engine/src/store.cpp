#include "engine/store.h"

#include <cerrno>
#include <climits>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files.h"
#include "engine/number_text.h"
#include "engine/platform.h"

namespace eng {

// File format (text, one value a line, keys last so they may hold spaces):
//   mivolune-store 1
//   i 1 Completlevel
//   f 1.25 Scale_Ratio
//   b 0 IsLocalAppLanguage
//   end <lines> <fnv1a-32 of everything above, hex>
// The end line makes a truncated or garbled file detectable.

namespace {

constexpr const char* kHeader = "mivolune-store 1\n";
constexpr size_t kMaxFileSize = 16u << 20;  // bytes; a real store is a few hundred

uint32_t fnv1a(const char* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= uint8_t(p[i]);
        h *= 16777619u;
    }
    return h;
}

std::string encode(const std::map<std::string, StoreValue>& values) {
    std::string s = kHeader;
    char buf[64];
    for (const auto& [key, v] : values) {
        if (const bool* b = std::get_if<bool>(&v)) {
            s += *b ? "b 1 " : "b 0 ";
        } else if (const int* i = std::get_if<int>(&v)) {
            auto r = std::to_chars(buf, buf + sizeof buf, *i);
            s += "i ";
            s.append(buf, r.ptr);
            s += ' ';
        } else {
            s += "f ";
            s.append(buf, writeFloat(buf, std::get<float>(v)));  // shortest round trip
            s += ' ';
        }
        s += key;
        s += '\n';
    }
    std::snprintf(buf, sizeof buf, "end %zu %08x\n", values.size(), fnv1a(s.data(), s.size()));
    s += buf;
    return s;
}

bool decode(const std::string& data, std::map<std::string, StoreValue>* out) {
    size_t hl = std::strlen(kHeader);
    if (data.size() < hl || data.compare(0, hl, kHeader) != 0) return false;
    if (data.back() != '\n') return false;
    if (data.size() < hl + 2) return false;
    size_t prevNl = data.rfind('\n', data.size() - 2);
    size_t endLine = prevNl == std::string::npos ? 0 : prevNl + 1;
    if (endLine < hl || data.compare(endLine, 4, "end ") != 0) return false;
    size_t count = 0;
    unsigned hash = 0;
    int used = 0;
    std::string last = data.substr(endLine);
    if (std::sscanf(last.c_str(), "end %zu %8x\n%n", &count, &hash, &used) != 2 || size_t(used) != last.size())
        return false;
    if (hash != fnv1a(data.data(), endLine)) return false;

    std::map<std::string, StoreValue> values;
    size_t pos = hl;
    while (pos < endLine) {
        size_t nl = data.find('\n', pos);
        std::string line = data.substr(pos, nl - pos);
        pos = nl + 1;
        if (line.size() < 4 || line[1] != ' ') return false;
        size_t sp = line.find(' ', 2);
        if (sp == std::string::npos) return false;
        const char* vb = line.data() + 2;
        const char* ve = line.data() + sp;
        std::string key = line.substr(sp + 1);
        switch (line[0]) {
            case 'b':
                if (ve - vb != 1 || (*vb != '0' && *vb != '1')) return false;
                values[key] = *vb == '1';
                break;
            case 'i': {
                int v = 0;
                auto r = std::from_chars(vb, ve, v);
                if (r.ec != std::errc() || r.ptr != ve) return false;
                values[key] = v;
                break;
            }
            case 'f': {
                float v = 0;
                if (!parseFloat(vb, ve, &v)) return false;
                values[key] = v;
                break;
            }
            default:
                return false;
        }
    }
    if (values.size() != count) return false;
    *out = std::move(values);
    return true;
}

// The results "." and "/" are their own parents, which is what stops the recursion in makeDirs().
std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; false with errno set when a component can't be made.
bool makeDirs(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    std::string parent = dirOf(dir);
    if (parent != dir && !makeDirs(parent)) return false;
    // EEXIST is accepted because another process may have made the directory since the stat()
    // above.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return true;
}

// The file `path` names once symbolic links are followed; for a dangling link, the
// file it would name. false with errno ELOOP for a loop (as the kernel counts, 40 hops).
bool followLinks(const std::string& path, std::string* out) {
    std::string p = path;
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = p;
            return true;
        }
        std::string to(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(p.c_str(), to.data(), to.size());
        if (n < 0 || size_t(n) >= to.size()) {  // gone or changed under us: use it as it stands
            *out = p;
            return true;
        }
        to.resize(size_t(n));
        p = to[0] == '/' ? to : dirOf(p) + "/" + to;
    }
    errno = ELOOP;
    return false;
}

// write() may take fewer bytes than offered, so the loop goes on from off; a call interrupted by a
// signal is repeated.
bool writeAll(int fd, const std::string& s) {
    size_t off = 0;
    while (off < s.size()) {
        ssize_t n = ::write(fd, s.data() + off, s.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += size_t(n);
    }
    return true;
}

}  // namespace

Store& Store::get() {
    static auto* s = new Store();
    return *s;
}

std::string Store::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/mivolune/store";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/mivolune/store";
    return "mivolune-store";
}

void Store::openInMemory() {
    path_.clear();
    inMemory_ = true;
    values_.clear();
}

void Store::open(const std::string& path) {
    path_ = path;
    inMemory_ = false;
    failedFlushes_ = 0;
    values_.clear();
    std::string data, why;
    ReadFailure failure;
    if (!readRegularFile(path, kMaxFileSize, &data, &why, &failure)) {
        switch (failure) {
        case ReadFailure::Missing:
            return;  // a first run
        case ReadFailure::TooLarge:
            break;  // no store of ours is this big: damaged, kept aside below
        case ReadFailure::NotRegular:
            logWarning("store: '%s' is %s; starting empty, and flushes will not write there (give --store a file)",
                path.c_str(), why.c_str());
            return;
        default:
            logWarning("store: cannot read '%s' (%s); starting empty", path.c_str(), why.c_str());
            return;
        }
    }
    if (decode(data, &values_)) return;
    values_.clear();
    // Through a link, the damaged file itself is kept aside; the link stays.
    std::string damaged;
    if (!followLinks(path, &damaged)) damaged = path;
    std::string aside = damaged + ".corrupt";
    if (::rename(damaged.c_str(), aside.c_str()) == 0)
        logWarning("store: '%s' is empty, truncated or corrupt; starting empty (kept as '%s')", path.c_str(), aside.c_str());
    else
        logWarning("store: '%s' is empty, truncated or corrupt; starting empty (could not keep it aside: %s)",
            path.c_str(), std::strerror(errno));
}

bool Store::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    if (const int* i = std::get_if<int>(&it->second)) return *i != 0;
    return std::get<float>(it->second) != 0;
}

int Store::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
    // A stored float may be anything a file held (inf, nan, 1e30).
    return saturatingInt(std::get<float>(it->second), INT_MIN, INT_MAX, def);
}

float Store::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    // Ints beyond 2^24 may be rounded: 16777217 comes back as 16777216.
    if (const int* i = std::get_if<int>(&it->second)) return float(*i);
    return std::get<bool>(it->second) ? 1.f : 0.f;
}

// The format ends a value at the line break, so the rest of such a key would be read as a line of
// its own.
static bool keyOk(const std::string& key) {
    if (key.find('\n') == std::string::npos) return true;
    logError("store: a key may not contain a line break; not stored");
    return false;
}

void Store::setBool(const std::string& key, bool v) {
    if (keyOk(key)) values_[key] = v;
}
void Store::setInt(const std::string& key, int v) {
    if (keyOk(key)) values_[key] = v;
}
void Store::setFloat(const std::string& key, float v) {
    if (keyOk(key)) values_[key] = v;
}
bool Store::has(const std::string& key) const { return values_.count(key) != 0; }
void Store::clear() { values_.clear(); }

bool Store::flush() {
    if (inMemory_) return false;  // said once, when it was opened so
    if (path_.empty()) {
        logError("store: flush before open(); nothing written (open Store::defaultPath() or a file first)");
        return false;
    }
    std::string tmp;
    auto fail = [&](const char* what) {
        int e = errno;
        logError("store: cannot write '%s' (%s: %s); the previous file is unchanged", path_.c_str(), what,
            std::strerror(e));
        if (!tmp.empty()) ::unlink(tmp.c_str());
        ++failedFlushes_;
        return false;
    };
    // A store that is a link (into a synced folder, say) is written where it points, so
    // the link stays and the file it names gets the progress.
    std::string target;
    if (!followLinks(path_, &target)) return fail("follow link");
    const std::string dir = dirOf(target);
    if (!makeDirs(dir)) return fail("make directory");
    // Renaming over a device or a FIFO (--store /dev/null) would replace it with a file.
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        logError("store: cannot write '%s' (not a regular file); nothing written", path_.c_str());
        ++failedFlushes_;
        return false;
    }
    // A name of our own in the same folder: a leftover from a crash, or whatever else
    // holds "<file>.tmp", cannot block the save, and the rename never crosses devices.
    std::string pattern = target + ".tmp.XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail("create");
    tmp = pattern;
    // mkstemp makes the file private; keep the mode the store had (or the usual one).
    if (::fchmod(fd, exists ? (st.st_mode & 07777) : 0644) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return fail("chmod");
    }
    std::string data = encode(values_);
    if (!writeAll(fd, data)) {
        int e = errno;
        ::close(fd);
        errno = e;
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return fail("fsync");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("rename");
    tmp.clear();
    // The rename is durable only once the directory entry is on disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        if (::fsync(dfd) != 0) logError("store: fsync of '%s' failed (%s)", dir.c_str(), std::strerror(errno));
        ::close(dfd);
    }
    if (flushed_) flushed_();
    return true;
}

}  // namespace eng
