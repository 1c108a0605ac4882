/*
 * Applies two independent device settings, each skipped when its text is empty. The store folder
 * passes three gates in order: a running application keeps its store, a malformed path changes
 * nothing, and an unwritable folder switches the store to memory. Rejected text is logged through
 * excerpt.
 */
#include "device_config.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/app.h"
#include "engine/platform.h"
#include "engine/store.h"

namespace {

namespace fs = std::filesystem;

// Text from Java, fit for a log line: at most 48 bytes, anything unprintable as '?'.
std::string excerpt(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Tested before appending: 48 bytes come back whole, a 49th becomes "...".
        if (out.size() == 48) return out + "...";
        out.push_back(c >= 0x20 && c < 0x7f ? c : '?');
    }
    return out;
}

void configureStore(const std::string& dir) {
    eng::Store& store = eng::Store::get();
    // The caller guarantees a non-empty dir, which back() and dir[0] need; "/a" and "/a/" both
    // give "/a/store".
    const std::string file = dir + (dir.back() == '/' ? "store" : "/store");
    if (eng::Application::instance()) {
        if (store.path() != file)
            eng::logWarning("nativeConfigure: the game has started with its store at '%s'; '%s' ignored",
                            store.path().c_str(), excerpt(dir).c_str());
        return;
    }
    // An embedded NUL would end the path early at c_str(), so access() would check another folder.
    if (dir.find('\0') != std::string::npos || dir[0] != '/') {
        eng::logWarning("nativeConfigure: the files folder '%s' is not an absolute path; the store stays at '%s'",
                        excerpt(dir).c_str(), eng::Store::defaultPath().c_str());
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // These checks decide, whatever create_directories reported; creating files in a folder takes
    // both write and search permission.
    if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK | X_OK) != 0) {
        eng::logError("store: the files folder '%s' cannot be written; progress is kept in memory for this run only",
                      excerpt(dir).c_str());
        store.openInMemory();
        return;
    }
    store.open(file);
}

void configureLanguage(const std::string& languageCode) {
    const std::string code = eng::languagePart(languageCode);
    if (code.empty()) {
        eng::logWarning("nativeConfigure: '%s' is no language code; the device language stays '%s'",
                        excerpt(languageCode).c_str(), eng::deviceLanguageCode().c_str());
        return;
    }
    eng::setDeviceLanguageCode(code);
}

}  // namespace

void mivolune_configure(const std::string& filesDir, const std::string& languageCode) {
    if (!filesDir.empty()) configureStore(filesDir);
    if (!languageCode.empty()) configureLanguage(languageCode);
}
