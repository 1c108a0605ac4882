// Asset files by name: every image, sound and particle description the engine loads is
// read here, as bytes, from one source.
//
// A name is relative to the asset root ("tool6.plist", "particles/star.png"). A name that
// could leave the root is refused before any source sees it: an empty name, an absolute
// path, a ".." part, or a NUL byte. The desktop reads a folder (FolderAssets); an Android
// build plugs in a source over the APK's asset manager with setSource().
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The whole file; false with *why ("no such file", ...) when it cannot be had.
    // Names reaching a source have passed assets::checkName. Called on the texture
    // cache's decoding threads too, while the frame thread reads other files.
    virtual bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) = 0;
    // Whether a file of that name is there to be read.
    virtual bool exists(const std::string& name) = 0;
    // Where the name is looked for, for log lines ("/opt/assets/a.png", "apk:a.png").
    virtual std::string describe(const std::string& name) const = 0;
};

// Regular files under a folder, of at most kMaxFileBytes: a directory, a FIFO or a device
// named like an asset is refused before it is opened (engine/files.h), never waited on
// or read without end.
class FolderAssets : public AssetSource {
public:
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;  // the largest asset is 1 MB
    explicit FolderAssets(std::string folder) : folder_(std::move(folder)) {}
    bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) override;
    bool exists(const std::string& name) override;
    std::string describe(const std::string& name) const override { return pathOf(name); }
    const std::string& folder() const { return folder_; }

private:
    std::string pathOf(const std::string& name) const;
    std::string folder_;
};

namespace assets {

// True when `name` stays inside the asset root; otherwise false with *why.
bool checkName(const std::string& name, std::string* why);

// The source every read goes to (initially the folder "."). Null restores that default.
void setSource(std::unique_ptr<AssetSource> source);
AssetSource& source();
// The same, kept alive for a reader on another thread after a new source is set.
std::shared_ptr<AssetSource> sharedSource();
// Counts the sources set so far: what is cached from one source knows when it is replaced.
unsigned generation();
// Shorthand for setSource(FolderAssets(folder)).
void setFolder(const std::string& folder);

// The name is checked first: a refused name reads nothing and exists nowhere.
bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why);
bool exists(const std::string& name);
std::string describe(const std::string& name);

}  // namespace assets
}  // namespace eng
