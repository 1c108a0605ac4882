// A headless OpenGL ES 2 context with no window system at all: Mesa's surfaceless EGL
// platform and a pbuffer the size of a phone's surface. It stands where an Android
// GLSurfaceView's context stands; destroy() and create() again is a lost context (the
// new one shares nothing with the old).
#pragma once
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

namespace testsupport {

class EglContext {
public:
    ~EglContext() { destroy(); }

    // Makes a w x h pbuffer and an ES 2 context current on this thread.
    bool create(int w, int h, std::string* error) {
        destroy();
        if (!initDisplay(error)) return false;
        const EGLint want[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint n = 0;
        if (!eglChooseConfig(display(), want, &config, 1, &n) || n < 1) return fail("no RGBA8 pbuffer config", error);
        const EGLint size[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display(), config, size);
        if (surface_ == EGL_NO_SURFACE) return fail("no pbuffer", error);
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display(), config, EGL_NO_CONTEXT, version);
        if (context_ == EGL_NO_CONTEXT) return fail("no ES 2 context", error);
        if (!eglMakeCurrent(display(), surface_, surface_, context_)) return fail("cannot make it current", error);
        return true;
    }

    // The context and its surface are gone, with every object made in them.
    void destroy() {
        if (display() == EGL_NO_DISPLAY) return;
        if (context_ != EGL_NO_CONTEXT || surface_ != EGL_NO_SURFACE)
            eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display(), context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display(), surface_);
        context_ = EGL_NO_CONTEXT;
        surface_ = EGL_NO_SURFACE;
    }

    bool current() const { return context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_; }

private:
    // One display for the process: terminating Mesa's display leaves it unusable for the
    // next context.
    static EGLDisplay& display() {
        static EGLDisplay d = EGL_NO_DISPLAY;
        return d;
    }
    static bool initDisplay(std::string* error) {
        if (display() != EGL_NO_DISPLAY) return true;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            *error = "no eglGetPlatformDisplayEXT";
            return false;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            *error = "no surfaceless EGL display (Mesa's libegl-mesa0 is needed)";
            return false;
        }
        display() = d;
        return true;
    }
    bool fail(const char* what, std::string* error) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
        *error = std::string("EGL: ") + what + " (" + code + ")";
        destroy();
        return false;
    }

    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace testsupport
