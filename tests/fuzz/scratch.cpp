/*
 * Makes one uniquely named folder on the first call, gives the same path to later calls, and
 * removes the folder with its contents at normal exit; an abort leaves it behind.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace fuzz {

const char* scratchDir() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* dir = new std::string([] {
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/mivolune-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::string made = buf.data();
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(scratchDir(), ec); });
        return made;
    }());
    return dir->c_str();
}

}  // namespace fuzz
