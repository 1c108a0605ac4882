/*
 * Turns the command line into an Options record and holds the help text that describes it.
 * parseOptions walks the arguments once, storing plain values as they are and sending numbers and
 * sizes through parseLong and parseSize, which check the range before anything is stored. Rules
 * that span several options are tested after the walk, so the order of options on the line does
 * not matter. A failure returns false with one sentence in the error string. Nothing is printed
 * and no file is touched here.
 */
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace host {

// The text is a string literal with static lifetime, so a caller must not free it. It is kept by
// hand, apart from the chain in parseOptions: a new option has to be added in both places.
const char* usage() {
    // Adjacent literals join into one string. It contains a bare percent sign ("95 % of"), so it
    // has to be printed as data, not used as a printf format.
    return "usage: mivolune [--headless] [--start SCREEN] [--script FILE] [--monkey N] [--seed N] [--store FILE]\n"
           "                [--assets DIR] [--state FILE] [--screenshots DIR] [--lang CODE] [--window WxH]\n"
           "                [--verbose] [--record FILE] [--renderer sdl|gles2] [--puppet mom|baby [--expression NAME]]\n"
           "                [--dump-tools FILE] [--layouts DIR] [--help]\n"
           "\n"
           "  --headless         no window or sound device; the clock advances 1/60 s a frame\n"
           "                     without sleeping and the program ends with the script or monkey run\n"
           "  --start SCREEN     first play the built-in playthrough until SCREEN runs (splash,\n"
           "                     main_screen, level_screen, level_1 to level_4, zoom_view1, zoom_view2)\n"
           "  --script FILE      run a script (one command a line; see the README)\n"
           "  --monkey N         N random taps, drags, back keys and background/foreground\n"
           "                     (with --script: once the script has run, from where it left off)\n"
           "  --seed N           seed for the monkey and the game's random numbers (default 1)\n"
           "  --store FILE       the persistent store (default $XDG_DATA_HOME/mivolune/store;\n"
           "                     headless: a throw-away one)\n"
           "  --assets DIR       where images, sounds and particle files are found\n"
           "  --state FILE       write the JSON state dump when the run ends\n"
           "  --record FILE      write the window session as a script, as it is played; replay it\n"
           "                     with --headless --script FILE (recording plays on a fresh store\n"
           "                     unless --store is given)\n"
           "  --screenshots DIR  where the script's screenshot files go\n"
           "  --layouts DIR      with each screenshot, the sprites it draws (image, place, scale,\n"
           "                     rotation, opacity, drawing order) as DIR/NAME.json\n"
           "  --lang CODE        the device language (two letters, e.g. fr)\n"
           "  --window WxH       the window's size in pixels (default: the largest 3:4 size within\n"
           "                     95 % of the display), or the headless surface's (default 768x1024)\n"
           "  --renderer R       sdl (SDL's renderer, the default) or gles2 (the phone's OpenGL ES 2.0\n"
           "                     renderer, on an ES context SDL makes)\n"
           "  --verbose          print every log line, not only warnings and errors\n"
           "  --puppet P         show the puppet viewer for mom or baby (--expression NAME)\n"
           "  --dump-tools FILE  write every care phase's tool geometry as JSON, then stop\n"
           "\n"
           "In a window: F11 or Alt+Enter toggles full screen, Ctrl+Q or closing the window quits,\n"
           "Escape or Backspace is the back key.\n";
}

namespace {

// Accepts a whole decimal number from lo to hi, both ends included. The output is written only on
// success, so a rejected value leaves the caller's number as it was.
bool parseLong(const char* s, long lo, long hi, long* out) {
    // An empty string must be caught here: strtol would return 0 with its end pointer on the
    // terminator, and the later tests would take that for a valid 0.
    if (!s || !*s) return false;
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    // A character left over after the digits fails the parse, so "12a" is refused instead of being
    // read as 12.
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Splits at the first lowercase x: "384x512" gives "384" and "512". A missing side, as in "x512",
// is an empty string that parseLong refuses, and a second x stays in the height and fails there.
// Both sides are parsed before either is stored, so a bad height does not leave a new width
// behind.
bool parseSize(const std::string& s, int* w, int* h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long a, b;
    if (!parseLong(s.substr(0, x).c_str(), 16, 16384, &a) || !parseLong(s.substr(x + 1).c_str(), 16, 16384, &b))
        return false;
    *w = int(a);
    *h = int(b);
    return true;
}

}  // namespace

// Fields set before a failing argument keep their new values, so the record is not to be used
// after false. A repeated option overwrites the earlier one. Asking for help does not stop the
// walk, so a later mistake still fails.
bool parseOptions(int argc, char** argv, Options* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves the loop's own index past it, which is
        // why i is captured by reference. The argument is taken even if it starts with dashes.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = a + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--headless") {
            o->headless = true;
        } else if (a == "--verbose") {
            o->verbose = true;
        } else if (a == "--script") {
            if (!value(&o->script)) return false;
        } else if (a == "--start") {
            if (!value(&o->start)) return false;
        } else if (a == "--store") {
            if (!value(&o->store)) return false;
        } else if (a == "--assets") {
            if (!value(&o->assets)) return false;
        } else if (a == "--state") {
            if (!value(&o->state)) return false;
        } else if (a == "--record") {
            if (!value(&o->record)) return false;
        } else if (a == "--screenshots") {
            if (!value(&o->screenshots)) return false;
        } else if (a == "--monkey") {
            if (!value(&v)) return false;
            // Zero is accepted, and runMonkey then plays no events.
            if (!parseLong(v.c_str(), 0, 100000000L, &o->monkey)) {
                *error = "--monkey wants a number of events, not '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(&v)) return false;
            long s;
            if (!parseLong(v.c_str(), 0, 4294967295L, &s)) {
                *error = "--seed wants a number from 0 to 4294967295, not '" + v + "'";
                return false;
            }
            // The range check has already limited the number to 32 bits, so the cast loses
            // nothing.
            o->seed = uint32_t(s);
        } else if (a == "--lang") {
            if (!value(&v)) return false;
            // The two-letter part, as from a locale ("pt_BR" gives "pt").
            if (v.size() < 2 || !std::isalpha((unsigned char)v[0]) || !std::isalpha((unsigned char)v[1]) ||
                (v.size() > 2 && v[2] != '_' && v[2] != '-')) {
                *error = "--lang wants a two-letter language code such as 'fr', not '" + v + "'";
                return false;
            }
            // Exactly two lowercase letters are stored, so "PT-br" becomes "pt". The unsigned char
            // casts matter because the cctype functions are undefined for negative values, which
            // bytes outside ASCII can be.
            o->lang = {char(std::tolower((unsigned char)v[0])), char(std::tolower((unsigned char)v[1]))};
        } else if (a == "--renderer") {
            if (!value(&v)) return false;
            if (v != "sdl" && v != "gles2") {
                *error = "--renderer wants sdl or gles2, not '" + v + "'";
                return false;
            }
            o->gles2 = v == "gles2";
        } else if (a == "--window") {
            if (!value(&v)) return false;
            if (!parseSize(v, &o->width, &o->height)) {
                *error = "--window wants WIDTHxHEIGHT in pixels (16 to 16384 each), such as 384x512, not '" + v + "'";
                return false;
            }
        } else if (a == "--puppet") {
            if (!value(&o->puppet)) return false;
            if (o->puppet != "mom" && o->puppet != "baby") {
                *error = "--puppet wants mom or baby, not '" + o->puppet + "'";
                return false;
            }
        } else if (a == "--expression") {
            // The name is not checked here; the puppet viewer compares it with its own table and
            // reports an unknown one.
            if (!value(&o->expression)) return false;
        } else if (a == "--layouts") {
            if (!value(&o->layouts)) return false;
        } else if (a == "--dump-tools") {
            if (!value(&o->dump_tools)) return false;
        } else {
            *error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Emptiness stands for "not given" in these last checks, so an empty value passes as if the
    // option were absent.
    if (!o->expression.empty() && o->puppet.empty()) {
        *error = "--expression needs --puppet mom or --puppet baby";
        return false;
    }
    if (!o->start.empty() && (!o->puppet.empty() || !o->dump_tools.empty())) {
        *error = "--start begins a game on a screen: leave out --puppet and --dump-tools";
        return false;
    }
    if (!o->layouts.empty() && (!o->puppet.empty() || !o->dump_tools.empty())) {
        *error = "--layouts goes with the screenshots of a game run: leave out --puppet and --dump-tools";
        return false;
    }
    // A script or monkey run may be combined with recording, because in a window the Runner feeds
    // its input through SDL events, as a person's would arrive.
    if (!o->record.empty() && (o->headless || !o->puppet.empty() || !o->dump_tools.empty())) {
        *error = "--record writes down a session played in the window: leave out --headless, --puppet and --dump-tools";
        return false;
    }
    return true;
}

}  // namespace host
