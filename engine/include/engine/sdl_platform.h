// The desktop platform on SDL2: a window or a headless surface, the renderer, image
// decoding, the mixer, and SDL input turned into the director's queues.
//
// open() installs everything on the engine: the director's renderer and frame size, the
// texture cache's decoder, the audio backend and the message-box handler. Closing the
// platform (destroying it) takes them out again.
//
// Headless needs neither a display nor a sound device: SDL's offscreen video driver with
// an OpenGL renderer (Mesa), else the software renderer on a plain surface; the dummy
// audio driver unless SDL_AUDIODRIVER says otherwise. MIVOLUNE_RENDERER=software forces
// the software renderer. Headless frames are drawn when their pixels are read (a
// screenshot), not every frame: the same pixels, without the rasterising nobody sees
// (MIVOLUNE_DRAW_EVERY_FRAME=1 draws them all).
//
// Input: the left mouse button is one finger (touch id 0); Escape, Backspace and the
// Android back key are the back key; focus loss or minimising calls the application's
// background hook, coming back its foreground hook. The game gets at most one of these a
// frame, in order, as a script gives them (moves in a row become the latest one), so a
// recorded session replays frame for frame. A press in the letterbox's bars is no touch;
// a drag leaving the picture ends where it last was inside. Losing focus mid-touch ends
// the touch there first. Render-target and device resets rebuild every texture and post
// notifications::kComeToForeground.
//
// A window keeps the design picture's shape (letterboxed; see Director). F11 and
// Alt+Enter toggle full screen, Ctrl+Q quits like closing the window.
//
// Time: headless, each frame is exactly 1/60 s and nothing sleeps. A window presents with
// vsync where the driver offers it and advances the game by the real time each frame took
// (frame_clock.h); without vsync it holds frames to 60 Hz. `fixedStep` keeps a window on
// 1/60 s a frame held to real time, for a recording that must replay frame for frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/texture.h"

namespace eng {
class Renderer;
class AudioBackend;

namespace sdl {

// What draws: SDL's renderer (OpenGL, or software), or the engine's GLES2 renderer on an
// OpenGL ES 2.0 context SDL makes for the window (the phone's way of drawing, on the
// desktop). MIVOLUNE_RENDERER=gles2 chooses the latter too.
enum class RendererKind { Sdl, Gles2 };

// A window's clock: seconds on a monotonic clock, and a wait until a moment on it. SDL's
// performance counter and SDL_Delay unless a test gives its own.
struct FrameTimer {
    std::function<double()> now;
    std::function<void(double until)> waitUntil;
};

struct PlatformConfig {
    // Window or surface size in pixels. 0 x 0 in window mode: the design space (3:4)
    // scaled to fit the display.
    int width = 768, height = 1024;
    bool headless = false;
    RendererKind renderer = RendererKind::Sdl;
    bool softwareRenderer = false;  // SDL's renderer without OpenGL
    bool audio = true;              // open the mixer (failure leaves sound off, logged)
    bool fixedStep = false;         // a window steps 1/60 s a frame, not real time
    FrameTimer timer;               // a window's clock (empty: the real one)
    std::string title = "Mivolune Hall";
};

// One input the window gave the game, in view coordinates (window pixels).
struct WindowInput {
    enum Kind { Down, Move, Up, Back, Background, Foreground };
    Kind kind;
    Vec2 view;  // the finger's point (Down, Move, Up)
};

class Platform {
public:
    // Null, with *error saying why, when no window or renderer could be had (in window
    // mode: no display).
    static std::unique_ptr<Platform> open(const PlatformConfig& config, std::string* error);
    // The open platform, or null.
    static Platform* current();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    bool isHeadless() const;
    int width() const;   // view size: window coordinates, what touches are given in
    int height() const;
    std::string rendererName() const;  // SDL's name ("opengl", "software", ...) or "gles2"
    bool audioOpen() const;
    // The process ends once the platform is closed: closing then silences the sound device
    // and leaves it for the system to close with the process. SDL's own close waits for two
    // buffers of silence to play out (46 ms) that nobody hears.
    void endsWithProcess();
    Renderer* renderer() const;
    void* nativeRenderer() const;  // the SDL_Renderer (null with the GLES2 renderer), for benchmarks and tests

    // Takes SDL's pending events, gives the game the next input (into the director's
    // queues, or the application's hooks) and keeps the rest for the next frames. False
    // once the user closed the window.
    bool pollEvents();
    // Called with each input as it is given to the game, before the frame that handles it
    // (a recorder). Null stops it.
    void setInputObserver(std::function<void(const WindowInput&)> observer);
    bool isFullscreen() const;
    // One frame: poll events, then Director::mainLoop with the frame's step (1/60 s, or in
    // a window the real time since the last frame), then in a window wait for the frame's
    // moment if the present did not. Headless never sleeps. False once the user closed the
    // window.
    bool step();
    // Whether frames advance by real time (a window without fixedStep).
    bool realTime() const;
    // Whether presenting waits for the display (a window whose driver offers vsync).
    bool vsync() const;

    // Whether the application is in the background (after focus loss, before return).
    bool inBackground() const;
    // The host knows the application left or came back by other means than the window's
    // events (a browser tab hidden, which runs no more frames): the hook runs now, not on
    // a next frame, after ending a touch in progress. Nothing happens when the application
    // is already there; later focus events of the same trip are then no news.
    void setBackground(bool background);

private:
    Platform();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Where the texture cache decodes (engine/texture.h): MIVOLUNE_DECODE=now|workers|slices,
// workers when unset (slices in a browser build without threads). The platform and installDecoderAndMixer set it.
DecodeMode decodeModeFromEnvironment();
// Decodes the bytes of a PNG or JPEG into RGBA8 (the texture cache's decoder); thread-safe.
bool decodeImage(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba);
// The asset build's kind of PNG (8-bit RGBA, not interlaced) decoded whole, its image data
// inflated in one call (libdeflate); false for any other or an irregular one, which
// decodeImage leaves to libpng, and always false in a build without libdeflate (the web's).
// decodeImage tries this first.
bool decodePngWhole(const std::vector<unsigned char>& bytes, int* w, int* h, std::vector<unsigned char>* rgba);
// An 8-bit RGBA PNG decoded in parts (the texture cache's partial decoder); null for any other.
std::unique_ptr<PartialImageDecode> startPartialDecode(const std::vector<unsigned char>& bytes,
                                                       std::vector<unsigned char>* rgba);
// Both decoders to the texture cache, and the decode mode from the environment.
void installImageDecoders();
// Writes RGBA8 pixels as a PNG; false (and a log line) on failure, leaving no partial file.
bool writePNG(const std::string& path, int w, int h, const unsigned char* rgba);
// The renderer's last frame as an opaque PNG (a screenshot); false when it cannot be read
// or written.
bool writeScreenshot(Renderer& renderer, const std::string& path);

// The mixer as an audio backend: at least 32 channels, the oldest paused or finished
// channel reused when none is free, one cached chunk per effect file, MP3 music.
std::unique_ptr<AudioBackend> createMixerAudio();

// For a process that draws and takes input without this platform (the JNI path in a
// desktop JVM): SDL_image as the texture cache's decoder and the mixer as the audio
// backend (SDL_AUDIODRIVER picks the device), leaving the process's signal handlers
// alone. Opens no window and no SDL renderer.
void installDecoderAndMixer();

}  // namespace sdl
}  // namespace eng
