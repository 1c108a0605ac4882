// The engine's renderer on SDL2's renderer: triangles through SDL_RenderGeometryRaw,
// consecutive triangles with the same texture and blend mode sent as one call.
//
// Frames are drawn into a render target texture when the renderer supports one, so the
// last frame can be read back after it was presented (screenshots in a window).
//
// Drawing on demand (headless): a frame is recorded, and drawn through SDL only when its
// pixels are read. The pixels are the same; frames nobody looks at cost no rasterising,
// which on a machine without a GPU is most of a frame's time.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/render.h"
#include "vertex_writer.h"

namespace eng::sdl {

class SdlRenderer : public Renderer {
public:
    // present: show each frame (a window); otherwise frames are only flushed (headless).
    SdlRenderer(SDL_Renderer* renderer, bool present);
    ~SdlRenderer() override;

    void beginFrame(Color3B clear) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) override;
    Vertex* reserveTriangles(Texture* texture, int count, Blend blend) override;
    void drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) override;
    void endFrame() override;
    Affine viewTransform() const override;
    void uploadTexture(Texture* texture) override;
    void releaseTexture(Texture* texture) override;
    bool readPixels(int* w, int* h, std::vector<uint8_t>* rgba) override;
    void invalidateStateCache() override;

    // The render targets were lost (SDL_RENDER_TARGETS_RESET).
    void targetsReset();
    // Every texture was lost (SDL_RENDER_DEVICE_RESET): rebuild them from the pixels.
    void deviceReset();

    void setDrawOnDemand(bool on);
    bool drawsOnDemand() const { return onDemand_; }

    // Off: a headless frame's end only hands the batch to SDL, and the caller executes
    // SDL's queue (benchmarks time submission apart from the rasteriser).
    void setExecuteAtFrameEnd(bool on) { executeAtEnd_ = on; }

    SDL_Renderer* native() const { return renderer_; }
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    // Draw calls handed to SDL in the last frame (after batching), for tests and benchmarks.
    int callsLastFrame() const { return callsLastFrame_; }

private:
    struct Recorded {
        Texture* texture;  // retained while recorded
        Blend blend;
        size_t first, count;
    };
    using Vertices = detail::VertexStore;
    // Room for `count` vertices in the batch (or in the recorded frame).
    Vertex* room(Texture* texture, size_t count, Blend blend);
    // The batch's free end, offered as the spare room (see Renderer), and taken back.
    void offerSpare();
    void reclaimSpare();
    void beginNow(Color3B clear);
    void endNow();
    void replay();
    void dropRecording();
    void flushBatch();
    void submit(SDL_Texture* tex, const Vertex* v, size_t count);
    void flushSoftware(SDL_Texture* tex);
    enum class Fit { Off, Whole, TooLarge };  // a triangle on the software renderer's screen
    Fit fit(const Vertex& a, const Vertex& b, const Vertex& c) const;
    void split(const Vertex& a, const Vertex& b, const Vertex& c, int depth, std::vector<Vertex>* out) const;
    static bool quarterTurnedQuad(const Vertex* v);
    void updateOutputSize();
    void updateView();
    bool ensureTarget();
    SDL_Texture* handleFor(Texture* texture);

    SDL_Renderer* renderer_;
    bool present_;
    bool targetSupported_;
    bool software_ = false;
    bool executeAtEnd_ = true;
    Affine view_;  // design points to output pixels, made at the start of each frame
    SDL_Rect picture_{0, 0, 0, 0};  // where the design rectangle lies in the output
    bool inFrame_ = false;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    int outW_ = 0, outH_ = 0;
    bool premultipliedOk_ = true;
    SDL_BlendMode premultiplied_;

    Vertices batch_;
    std::vector<Vertex> soft_;  // the batch as the software renderer gets it
    Texture* batchTexture_ = nullptr;
    Blend batchBlend_ = Blend::Alpha;
    int calls_ = 0, callsLastFrame_ = 0;
    bool onDemand_ = false;
    Vertices recVerts_;
    std::vector<Recorded> recCalls_;
    Color3B recClear_;
    bool recPending_ = false;  // recorded and not yet drawn
    std::set<Texture*> uploaded_;  // every texture with a GPU copy, for resets and shutdown
    void (*glFinish_)() = nullptr;  // on OpenGL renderers
};

}  // namespace eng::sdl
