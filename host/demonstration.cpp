// The demonstration that `mivolune --headless` plays with no script: the playthrough
// scripts kept in tests/scripts, in game order, built into the binary (embed_scripts.cmake)
// so an installed copy needs no source tree. Its screenshots of the key moments go to
// --screenshots DIR, or to ./screenshots when no folder was given.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "host.h"

int host::runDemonstration(const DemonstrationLine& run, bool screenshotFolderGiven) {
    int shots = 0;
    for (int i = 0; i < kDemonstrationScripts; ++i) {
        std::istringstream script(kDemonstration[i].text);
        std::string line;
        int number = 0;
        while (std::getline(script, line)) {
            const bool shot = line.rfind("screenshot ", 0) == 0;
            if (shot && !screenshotFolderGiven) line.insert(11, "screenshots/");
            shots += shot;
            if (!run(kDemonstration[i].name, ++number, line)) return 1;
        }
    }
    std::printf("demonstration: %d scripts played, %d screenshots in %s\n", kDemonstrationScripts, shots,
                screenshotFolderGiven ? "the --screenshots folder" : "./screenshots");
    return 0;
}

bool host::playTo(const std::string& screen, const DemonstrationLine& run, std::string* error) {
    std::string passed = sceneName();
    for (int i = 0; i < kDemonstrationScripts && sceneName() != screen; ++i) {
        std::istringstream script(kDemonstration[i].text);
        std::string line;
        int number = 0;
        while (sceneName() != screen && std::getline(script, line)) {
            ++number;
            if (line.rfind("screenshot ", 0) == 0) continue;
            if (!run(kDemonstration[i].name, number, line)) {
                *error = "--start " + screen + ": the playthrough stopped at " + kDemonstration[i].name + ":" +
                         std::to_string(number);
                return false;
            }
            const std::string now = sceneName();
            if (passed.size() < now.size() || passed.compare(passed.size() - now.size(), now.size(), now) != 0)
                passed += " " + now;
        }
    }
    if (sceneName() == screen) return true;
    *error = "--start: the playthrough never reaches '" + screen + "' (it passes through:" +
             (passed.empty() ? "" : " ") + passed + ")";
    return false;
}
