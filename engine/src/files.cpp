/*
 * Reads a whole regular file into memory under a size limit, writes a whole file, and turns
 * doubles into bounded ints. Both public readers share one template, which checks the path, opens
 * it, confirms that it got the same file, then reads to the end. Failures return false with a
 * message in why, which success leaves untouched; a failed read also leaves the output empty.
 */
#include "engine/files.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string tooLarge(size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

template <typename Bytes>
bool readInto(const std::string& path, size_t limit, Bytes* out, std::string* why, ReadFailure* failure) {
    ReadFailure ignored;
    // Unreadable is the starting value, so the open and read errors below need not set it; the
    // other outcomes overwrite it.
    if (!failure) failure = &ignored;
    *failure = ReadFailure::Unreadable;
    out->clear();
    // The type is checked before open(), because merely opening a FIFO or a device can block or
    // have effects.
    struct stat before;
    if (path.empty() || ::stat(path.c_str(), &before) != 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist and
        // counts as missing.
        const bool missing = path.empty() || errno == ENOENT || errno == ENOTDIR;
        *why = missing ? "no such file" : std::strerror(errno);
        if (missing) *failure = ReadFailure::Missing;
        return false;
    }
    if (!S_ISREG(before.st_mode)) {
        *why = std::string("not a regular file (") + kindOf(before.st_mode) + ")";
        *failure = ReadFailure::NotRegular;
        return false;
    }
    if (uint64_t(before.st_size) > limit) {
        *why = tooLarge(limit);
        *failure = ReadFailure::TooLarge;
        return false;
    }
    // O_NONBLOCK: should the path have become a FIFO since the check, open() must not wait.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat now;
    // Device and inode together identify a file, so this catches a path that was replaced between
    // stat() and open().
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != before.st_dev ||
        now.st_ino != before.st_ino) {
        ::close(fd);
        *why = "changed while it was opened";
        return false;
    }
    // The size only sets the capacity. The file may grow or shrink meanwhile, so the loop reads to
    // the real end and applies the limit again.
    out->reserve(size_t(now.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            ::close(fd);
            out->clear();
            return false;
        }
        if (n == 0) break;
        // The limit is inclusive: a file of exactly limit bytes is accepted.
        if (out->size() + size_t(n) > limit) {
            ::close(fd);
            out->clear();
            *why = tooLarge(limit);
            *failure = ReadFailure::TooLarge;
            return false;
        }
        out->insert(out->end(), buf, buf + n);
    }
    ::close(fd);
    *failure = ReadFailure::None;
    return true;
}

}  // namespace

bool readRegularFile(const std::string& path, size_t limit, std::string* out, std::string* why,
                     ReadFailure* failure) {
    return readInto(path, limit, out, why, failure);
}

bool readRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>* out, std::string* why,
                     ReadFailure* failure) {
    return readInto(path, limit, out, why, failure);
}

bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    // Found out before writing, because a failed write removes the path, and that must not happen
    // to a device or a FIFO.
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int err = 0;
    // write() may take only part of the data: if it takes 5 of 8 bytes, the next round offers the
    // last 3.
    for (size_t off = 0; off < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of zero sets no errno, so it is reported as a full disk.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        off += size_t(n);
    }
    // close() can report a delayed write error; an earlier error takes precedence.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0) return true;
    *why = std::strerror(err);
    if (regular) ::unlink(path.c_str());
    return false;
}

// The bounds are tested before the cast, since converting an out-of-range double to int is
// undefined. With bounds 0 and 10 and fallback 5, 3.9 gives 3, 1e12 gives 10 and NaN gives 5.
// Needs lo <= hi.
int saturatingInt(double v, int lo, int hi, int fallback) {
    if (std::isnan(v)) return fallback;
    if (v <= double(lo)) return lo;
    if (v >= double(hi)) return hi;
    return int(v);
}

}  // namespace eng
