// `--record FILE`: what the window gives the game, written as a script in the host's own
// language while the person plays, so `--headless --script FILE` replays the session to
// the same state. Each input becomes one command on the frame the game got it, and the
// frames between are waits. Lines are flushed as they are written: a session that ends
// in a crash keeps everything up to it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/director.h"
#include "engine/number_text.h"
#include "engine/sdl_platform.h"
#include "host.h"

namespace host {

namespace {

// The shortest text that reads back as the same float, as the script reader reads it.
std::string exact(float v) {
    char buf[32];
    std::string text = eng::floatText(v);
    if (float(std::strtod(text.c_str(), nullptr)) != v) {
        std::snprintf(buf, sizeof buf, "%.9g", double(v));
        text = buf;
    }
    return text;
}

}  // namespace

std::string waitCommand(long frames) {
    // Whole milliseconds, cut down: the reader rounds a wait up to whole frames, and a
    // cut of under 1 ms is always less than one frame, so it gives these frames back.
    const long ms = frames * 1000 / 60;
    std::string text = "wait " + std::to_string(ms / 1000);
    if (long rest = ms % 1000) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%03ld", rest);
        text += digits;
        while (text.back() == '0') text.pop_back();
    }
    return text;
}

Recorder::~Recorder() {
    if (out_) std::fclose(out_);
}

bool Recorder::open(const std::string& path, const std::string& replay, std::string* error) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        *error = "cannot write the recording '" + path + "' (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = path;
    frame_ = eng::Director::get().getFrameCount();
    line("# A window session recorded by mivolune --record: one command for each input the");
    line("# game was given, on the frame it got it.");
    line("# Replay: " + replay);
    return !failed_ || fail(error);
}

void Recorder::note(const eng::sdl::WindowInput& in) {
    if (!out_) return;
    // The input reaches the game in the coming frame: the script's command for it takes
    // that frame, after a wait for those before.
    const long now = eng::Director::get().getFrameCount();
    if (now > frame_) line(waitCommand(now - frame_));
    frame_ = now + 1;
    const eng::Vec2 p = eng::Director::get().convertToGL(in.view);
    switch (in.kind) {
    case eng::sdl::WindowInput::Down: line("down " + exact(p.x) + " " + exact(p.y)); break;
    case eng::sdl::WindowInput::Move: line("move " + exact(p.x) + " " + exact(p.y)); break;
    case eng::sdl::WindowInput::Up: line("up " + exact(p.x) + " " + exact(p.y)); break;
    case eng::sdl::WindowInput::Back: line("back"); break;
    case eng::sdl::WindowInput::Background: line("background"); break;
    case eng::sdl::WindowInput::Foreground: line("foreground"); break;
    }
}

bool Recorder::close(std::string* error) {
    if (!out_) return true;
    const long now = eng::Director::get().getFrameCount();
    if (now > frame_) line(waitCommand(now - frame_));
    frame_ = now;
    if (std::fclose(out_) != 0) failed_ = true;
    out_ = nullptr;
    return !failed_ || fail(error);
}

void Recorder::line(const std::string& text) {
    if (std::fprintf(out_, "%s\n", text.c_str()) < 0 || std::fflush(out_) != 0) failed_ = true;
}

bool Recorder::fail(std::string* error) const {
    *error = "cannot write the recording '" + path_ + "'";
    return false;
}

}  // namespace host
