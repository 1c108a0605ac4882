// The engine's renderer on OpenGL ES 2.0, drawing into whatever context is current on the
// calling thread: an Android GLSurfaceView's, or an SDL window's on the desktop host
// (`--renderer gles2`). No SDL here: it needs only the GLES2 library.
//
// It draws what the SDL renderer draws, the same way: one shader pair for every triangle
// (the texture, a 1 x 1 white one for untextured triangles, times the vertex colour),
// linear filtering clamped at the edges, and the SDL renderer's blending:
//   Alpha          colour: src * a + dst * (1 - a)   alpha: a + dst * (1 - a)
//   Additive       colour: src * a + dst             alpha: dst
//   Premultiplied  colour: src + dst * (1 - a)       alpha: a + dst * (1 - a)
//
// A frame is recorded as the tree submits it and drawn at its end, as quads of four
// corners (sprites and particles hand them over as such; triangles laid out as a quad's
// two become one, any other triangle a quad of no second area): all its corners go to the
// GPU in one upload into a buffer kept from frame to frame, then one indexed draw call
// (16-bit indices, from one static index buffer) per run of consecutive quads with the
// same GL texture and blend mode. Images of up to 1022 pixels a side share 2048 x 2048
// pages (each with a border that repeats its edge pixels, so that filtering at its edge
// reads what clamping would), so sprites of different small images make one run; larger
// images, and any past four pages, get a texture of their own. The frame stays recorded
// until the next one begins, so readPixels can draw it again and read it at any time. Drawing on demand
// (headless) skips the draw at the frame's end: only frames whose pixels are read cost
// any rasterising.
//
// Textures are uploaded once, from the pixels they hold when the cache hands them over;
// the renderer never reads those pixels again, so the cache may drop them after upload.
//
// A lost context (an Android surface recreated with a new EGL context): contextLost()
// forgets every GL object without deleting it, since its name means nothing, or another
// object, in the new context. The engine's reload path (gpu::reloadDefaultShaders and
// friends) then builds the shaders, the buffer and every texture again, each image in the
// place on its page it had before, so the frames after draw the same pixels.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/render.h"

namespace eng::gles2 {

class Gles2Renderer : public Renderer {
public:
    // Needs a current GL ES 2 (or later) context. Null, with *error saying why, when none is
    // current or the shaders do not build.
    static std::unique_ptr<Gles2Renderer> create(std::string* error);
    ~Gles2Renderer() override;  // deletes its GL objects: the context must still be current
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;

    // The size of the surface drawn to, in pixels (what the viewport covers). Sizes that
    // are not positive, or larger than the GL allows, are refused with a log line.
    bool setOutputSize(int width, int height);
    int outputWidth() const;
    int outputHeight() const;
    // Called after each frame is drawn (the desktop host swaps its window). Android's
    // GLSurfaceView swaps by itself after the frame callback: none there.
    void setPresent(std::function<void()> present);
    void setDrawOnDemand(bool on);
    bool drawsOnDemand() const;
    // The GL context was lost: forget every GL object, delete none.
    void contextLost();

    // Draw calls in the last frame drawn (after batching), for tests and benchmarks.
    int callsLastFrame() const;
    // Textures with a GPU copy now.
    int uploadedTextures() const;
    // Where a texture's pixels lie: the page (in the order pages were made) and the
    // top-left corner of its border there; false for one not on a page.
    bool pagePlace(const Texture* texture, int* page, int* x, int* y) const;
    int pageCount() const;  // the shared pages made
    // "OpenGL ES 3.2 Mesa 22.3.6", for logs.
    std::string glVersion() const;

    void beginFrame(Color3B clear) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) override;
    void drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) override;
    Vertex* reserveQuads(Texture* texture, int quads, Blend blend) override;
    void endFrame() override;
    Affine viewTransform() const override;
    void uploadTexture(Texture* texture) override;
    void placeTexture(Texture* texture) override;
    void releaseTexture(Texture* texture) override;
    bool readPixels(int* w, int* h, std::vector<uint8_t>* rgba) override;
    void invalidateStateCache() override;
    void reloadDefaultShaders() override;
    void initDrawPrimitives() override;

private:
    Gles2Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::gles2
