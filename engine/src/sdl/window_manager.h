// What the desktop's window manager does for a window. Its own file: X11's headers
// define names (None, Status, Bool) that clash with the engine's.
#pragma once

struct SDL_Window;

namespace eng::sdl {

// Whether asking for full screen is answered: on X11 only a window manager that supports
// _NET_WM_STATE_FULLSCREEN resizes the window (with none, SDL lays the picture out for the
// whole screen in a window that keeps its size). Other video drivers always answer.
bool windowManagerDoesFullscreen(SDL_Window* window);

}  // namespace eng::sdl
