#include "sdl/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <vector>

namespace eng::sdl {

bool windowManagerDoesFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    const Window root = DefaultRootWindow(d);
    auto property = [d](Window w, const char* name, Atom type, std::vector<unsigned long>* out) {
        Atom atom = XInternAtom(d, name, True), got = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        out->clear();
        if (atom == None || XGetWindowProperty(d, w, atom, 0, 4096, False, type, &got, &format, &n, &after, &data) != Success)
            return false;
        if (got == type && format == 32 && data) {
            const auto* items = reinterpret_cast<const unsigned long*>(data);  // format 32 is long
            out->assign(items, items + n);
        }
        if (data) XFree(data);
        return !out->empty();
    };
    // A window manager names its own window on the root and on that window itself (a
    // stale root property from one that has gone names a window without it).
    std::vector<unsigned long> wm, self, supported;
    if (!property(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &wm) ||
        !property(Window(wm[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self) || self[0] != wm[0] ||
        !property(root, "_NET_SUPPORTED", XA_ATOM, &supported))
        return false;
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    return fullscreen != None && std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
#else
    (void)window;
    return true;
#endif
}


}  // namespace eng::sdl
