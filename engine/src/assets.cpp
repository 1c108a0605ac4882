#include "engine/assets.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::string FolderAssets::pathOf(const std::string& name) const {
    if (folder_.empty()) return name;
    if (folder_.back() == '/') return folder_ + name;
    return folder_ + "/" + name;
}

bool FolderAssets::exists(const std::string& name) {
    struct stat st;
    return ::stat(pathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderAssets::read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) {
    bytes->clear();
    const std::string path = pathOf(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *why = "not a regular file";
        return false;
    }
    if (st.st_size > 0) bytes->reserve(size_t(st.st_size));
    unsigned char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = std::strerror(errno);
            ::close(fd);
            bytes->clear();
            return false;
        }
        if (n == 0) break;
        bytes->insert(bytes->end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

namespace assets {

namespace {
std::unique_ptr<AssetSource>& current() {
    static auto* s = new std::unique_ptr<AssetSource>(std::make_unique<FolderAssets>("."));
    return *s;
}
}  // namespace

bool checkName(const std::string& name, std::string* why) {
    if (name.empty()) {
        *why = "no file name";
        return false;
    }
    if (name.find('\0') != std::string::npos) {
        *why = "a NUL byte in the file name";
        return false;
    }
    if (name[0] == '/') {
        *why = "an absolute path; asset names are relative to the asset folder";
        return false;
    }
    for (size_t start = 0; start <= name.size();) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (name.compare(start, slash - start, "..") == 0 && slash - start == 2) {
            *why = "a '..' part would leave the asset folder";
            return false;
        }
        start = slash + 1;
    }
    return true;
}

unsigned& sourceCount() {
    static unsigned n = 0;
    return n;
}

void setSource(std::unique_ptr<AssetSource> source) {
    current() = source ? std::move(source) : std::make_unique<FolderAssets>(".");
    ++sourceCount();
}

unsigned generation() { return sourceCount(); }

AssetSource& source() { return *current(); }

void setFolder(const std::string& folder) { setSource(std::make_unique<FolderAssets>(folder)); }

bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) {
    bytes->clear();
    if (!checkName(name, why)) return false;
    return source().read(name, bytes, why);
}

bool exists(const std::string& name) {
    std::string why;
    return checkName(name, &why) && source().exists(name);
}

std::string describe(const std::string& name) {
    std::string why;
    return checkName(name, &why) ? source().describe(name) : name;
}

}  // namespace assets
}  // namespace eng
