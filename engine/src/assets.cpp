/*
 * Finds and reads asset files by relative name through one replaceable source, which starts out as
 * the working directory. The free functions that take a name put it through checkName before the
 * source sees it; FolderAssets checks nothing itself, so a call made straight on it skips that.
 * Each change of source raises a counter, which callers compare to learn that answers they kept
 * are out of date.
 */
#include "engine/assets.h"

#include <sys/stat.h>

#include "engine/files.h"

namespace eng {

std::string FolderAssets::pathOf(const std::string& name) const {
    if (folder_.empty()) return name;
    if (folder_.back() == '/') return folder_ + name;
    return folder_ + "/" + name;
}

bool FolderAssets::exists(const std::string& name) {
    struct stat st;
    // Only a regular file counts: a folder of that name gives false.
    return ::stat(pathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderAssets::read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) {
    return readRegularFile(pathOf(name), kMaxFileBytes, bytes, why);
}

namespace assets {

namespace {
std::shared_ptr<AssetSource>& current() {
    static auto* s = new std::shared_ptr<AssetSource>(std::make_shared<FolderAssets>("."));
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
    // Goes through the parts between slashes and refuses one that is exactly '..': 'a/../b' fails
    // at its second part, while '..a/b' passes.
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
    // A null source brings back the working directory.
    current() = source ? std::shared_ptr<AssetSource>(std::move(source)) : std::make_shared<FolderAssets>(".");
    ++sourceCount();
}

unsigned generation() { return sourceCount(); }

// Good only until the next setSource, unless a pointer from sharedSource keeps the source alive.
AssetSource& source() { return *current(); }
std::shared_ptr<AssetSource> sharedSource() { return current(); }

void setFolder(const std::string& folder) { setSource(std::make_unique<FolderAssets>(folder)); }

bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) {
    // Emptied first, so a refused name leaves no bytes of an earlier read.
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
