// The demonstration that `mivolune --headless` plays with no script: the phase-1
// playthrough kept in tests/scripts, built into the binary so an installed copy needs no
// source tree. Its screenshots of the key moments go to --screenshots DIR, or to
// ./screenshots when no folder was given.
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include "host.h"

// The assembler finds the file through the include path the host compiles with
// (Classes/ among it), or from a build folder inside the source tree.
asm(".pushsection .rodata\n"
    ".global mivolune_demonstration_script\n"
    "mivolune_demonstration_script:\n"
    ".incbin \"../tests/scripts/phase1_playthrough.txt\"\n"
    ".byte 0\n"
    ".popsection\n");
extern "C" const char mivolune_demonstration_script[];

namespace {

// The runner puts screenshots in --screenshots when given, else where the name says.
bool screenshotFolderGiven() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    while (std::getline(in, arg, '\0'))
        if (arg == "--screenshots") return true;
    return false;
}

}  // namespace

int host::runDemonstration(const std::function<bool(const std::string& line)>& run) {
    const bool intoFolder = !screenshotFolderGiven();
    std::istringstream script(mivolune_demonstration_script);
    std::string line;
    int shots = 0;
    while (std::getline(script, line)) {
        if (intoFolder && line.rfind("screenshot ", 0) == 0) line.insert(11, "screenshots/");
        shots += line.rfind("screenshot ", 0) == 0;
        if (!run(line)) return 1;
    }
    std::printf("demonstration: phase 1 played through, %d screenshots in %s\n", shots,
                intoFolder ? "./screenshots" : "the --screenshots folder");
    return 0;
}
