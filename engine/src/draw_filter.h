// A renderer in front of the real one that fades and clips what passes through: the
// director draws whole scenes through it during transitions, since node opacity does
// not cascade.
#pragma once
#include <vector>

#include "engine/render.h"

namespace eng::detail {

class DrawFilter : public Renderer {
public:
    explicit DrawFilter(Renderer* inner) : inner_(inner) {}
    void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    // Keeps only window rows y in [y0, y1] (pixels, y down); off = no clipping.
    void setClipRows(float y0, float y1) { clip_ = true; y0_ = y0; y1_ = y1; }
    void clearClip() { clip_ = false; }

    void beginFrame(Color3B clear) override { inner_->beginFrame(clear); }
    void drawTriangles(Texture* texture, const Vertex* v, int count, Blend blend) override;
    // Quads go on as they are when nothing is faded or clipped; else as triangles, above.
    void drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) override {
        if (alpha_ >= 1 && !clip_) inner_->drawQuads(texture, corners, quads, blend);
        else Renderer::drawQuads(texture, corners, quads, blend);
    }
    void endFrame() override { inner_->endFrame(); }
    Affine viewTransform() const override { return inner_->viewTransform(); }
    void uploadTexture(Texture* t) override { inner_->uploadTexture(t); }
    void releaseTexture(Texture* t) override { inner_->releaseTexture(t); }
    bool readPixels(int* w, int* h, std::vector<uint8_t>* rgba) override { return inner_->readPixels(w, h, rgba); }

private:
    Renderer* inner_;
    float alpha_ = 1;
    bool clip_ = false;
    float y0_ = 0, y1_ = 0;
    std::vector<Vertex> out_;
};

// Fills the design rectangle (0, 0, w, h) with a colour through `r`.
void fillDesignRect(Renderer& r, float w, float h, Color3B c, uint8_t alpha);

}  // namespace eng::detail
