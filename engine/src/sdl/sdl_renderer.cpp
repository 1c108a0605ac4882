#include "sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"
#include "texture_backend.h"
#include "vertex_writer.h"

namespace eng::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present) {
    targetSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    updateOutputSize();
    if (!software_ && info.name && std::strncmp(info.name, "opengl", 6) == 0)
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

SdlRenderer::~SdlRenderer() {
    // Textures outlive the renderer (the cache is process-wide): forget their GPU copies
    // so nothing later touches a destroyed SDL_Texture.
    for (Texture* t : uploaded_) {
        if (TextureBackend::handle(*t)) SDL_DestroyTexture(static_cast<SDL_Texture*>(TextureBackend::handle(*t)));
        TextureBackend::setHandle(*t, nullptr);
    }
    uploaded_.clear();
    if (target_) SDL_DestroyTexture(target_);
    dropRecording();
}

void SdlRenderer::setDrawOnDemand(bool on) {
    if (!on) replay();
    onDemand_ = on;
}

void SdlRenderer::dropRecording() {
    std::vector<Recorded> calls;
    calls.swap(recCalls_);
    recVerts_.clear();
    recPending_ = false;
    for (const Recorded& c : calls)
        if (c.texture) c.texture->release();
}

void SdlRenderer::replay() {
    if (!recPending_) return;
    recPending_ = false;
    beginNow(recClear_);
    for (const Recorded& c : recCalls_) {
        const Vertex* v = recVerts_.data() + c.first;
        std::copy(v, v + c.count, room(c.texture, c.count, c.blend));
    }
    flushBatch();
    batchTexture_ = nullptr;
    callsLastFrame_ = calls_;
}

void SdlRenderer::updateOutputSize() {
    // SDL gives a render target's size while one is set: ask the window, which is what the
    // output is; a renderer on a plain surface keeps the size it had when made.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSizeInPixels(window, &w, &h);
    else if (!SDL_GetRenderTarget(renderer_)) SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w > 0 && h > 0) {
        outW_ = w;
        outH_ = h;
    }
}

bool SdlRenderer::ensureTarget() {
    if (!targetSupported_) return false;
    if (target_ && targetW_ == outW_ && targetH_ == outH_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
    if (!target_) {
        eng::logWarning("renderer: no render target (%s); drawing straight to the screen", SDL_GetError());
        targetSupported_ = false;
        return false;
    }
    targetW_ = outW_;
    targetH_ = outH_;
    return true;
}

void SdlRenderer::beginFrame(Color3B clear) {
    reclaimSpare();  // a recorded frame takes no room in the batch
    // The output size is what the window has now; a resize changes it between frames.
    updateOutputSize();
    updateView();
    inFrame_ = true;
    if (onDemand_) {
        dropRecording();
        recClear_ = clear;
        recPending_ = true;
        return;
    }
    beginNow(clear);
}

void SdlRenderer::beginNow(Color3B clear) {
    updateOutputSize();
    SDL_Texture* into = ensureTarget() ? target_ : nullptr;
    if (SDL_GetRenderTarget(renderer_) != into) SDL_SetRenderTarget(renderer_, into);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);  // bars included: clearing ignores the clip
    // Whatever lies outside the design rectangle stays out of the letterbox's bars.
    bool whole = picture_.x == 0 && picture_.y == 0 && picture_.w == outW_ && picture_.h == outH_;
    SDL_RenderSetClipRect(renderer_, whole ? nullptr : &picture_);
    reclaimSpare();
    batch_.clear();
    batchTexture_ = nullptr;
    calls_ = 0;
}

SDL_Texture* SdlRenderer::handleFor(Texture* texture) {
    if (!texture) return nullptr;
    if (!TextureBackend::handle(*texture)) uploadTexture(texture);
    return static_cast<SDL_Texture*>(TextureBackend::handle(*texture));
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) {
    if (count < 3 || !vertices) return;
    count -= count % 3;
    std::copy(vertices, vertices + count, room(texture, size_t(count), blend));
}

void SdlRenderer::drawQuads(Texture* texture, const Vertex* corners, int quads, Blend blend) {
    if (quads <= 0 || !corners) return;
    detail::QuadTriangles out{room(texture, size_t(quads) * 6, blend)};  // SDL takes triangles
    for (int q = 0; q < quads; ++q, corners += 4) out(corners[0], corners[2], corners[1], corners[3]);
}

Vertex* SdlRenderer::reserveTriangles(Texture* texture, int count, Blend blend) {
    if (count < 3 || count % 3) return nullptr;
    return room(texture, size_t(count), blend);
}

Vertex* SdlRenderer::room(Texture* texture, size_t count, Blend blend) {
    if (onDemand_ && inFrame_) {
        if (!recCalls_.empty() && recCalls_.back().texture == texture && recCalls_.back().blend == blend) {
            recCalls_.back().count += count;
        } else {
            if (texture) texture->retain();
            recCalls_.push_back({texture, blend, recVerts_.size(), count});
        }
        return recVerts_.grow(count);
    }
    reclaimSpare();
    if (texture != batchTexture_ || blend != batchBlend_) {
        flushBatch();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    Vertex* v = batch_.grow(count);
    offerSpare();
    return v;
}

void SdlRenderer::offerSpare() {
    spare_ = Spare{batch_.data() + batch_.size(), batch_.data() + batch_.capacity(), batchTexture_, batchBlend_};
    batch_.setSize(batch_.capacity());  // reclaimSpare() says how much of it was used
}

void SdlRenderer::reclaimSpare() {
    if (spare_.next) batch_.setSize(size_t(spare_.next - batch_.data()));
    spare_ = Spare{};
}

void SdlRenderer::flushBatch() {
    reclaimSpare();
    if (batch_.empty()) return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (batchBlend_ == Blend::Additive) mode = SDL_BLENDMODE_ADD;
    if (batchBlend_ == Blend::Premultiplied && premultipliedOk_) mode = premultiplied_;
    SDL_Texture* tex = handleFor(batchTexture_);
    if (batchTexture_ && !tex) {  // upload failed; logged there
        batch_.clear();
        return;
    }
    if (tex) {
        if (SDL_SetTextureBlendMode(tex, mode) != 0 && mode == premultiplied_) {
            // The software renderer has no custom blend modes.
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer_, &info);
            eng::logWarning("renderer: premultiplied blending unsupported by '%s', using alpha blending",
                     info.name ? info.name : "?");
            premultipliedOk_ = false;
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0 && mode == premultiplied_) {
        premultipliedOk_ = false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (software_ && tex) flushSoftware(tex);
    else submit(tex, batch_.data(), batch_.size());
    batch_.clear();
}

// SDL's software renderer has four faults with textured geometry that we steer around:
// - an axis-aligned quad becomes a blit, which cannot turn the image a quarter: such quads
//   come out mirrored along the diagonal. Their triangles go one by one, which it
//   rasterises correctly;
// - a textured triangle covering a large part of the screen reads outside its texture
//   (and can crash). Large triangles are cut into smaller ones, which look the same, and
//   triangles wholly off the screen are dropped;
// - it turns coordinates into integers: a triangle with a corner that is not a number or
//   lies absurdly far away is dropped before it gets there;
// - it drops a whole triangle whose texture coordinates leave [0, 1], even by a rounding
//   error: they are kept inside.
void SdlRenderer::flushSoftware(SDL_Texture* tex) {
    constexpr float kFar = 1 << 24;  // pixels
    auto sane = [](const Vertex& v) { return std::fabs(v.x) < kFar && std::fabs(v.y) < kFar; };  // NaN: false
    size_t n = 0;
    for (size_t i = 0; i + 3 <= batch_.size(); i += 3) {
        if (!sane(batch_[i]) || !sane(batch_[i + 1]) || !sane(batch_[i + 2])) continue;
        for (size_t k = i; k < i + 3; ++k) {
            Vertex& v = batch_[n++] = batch_[k];
            if (!(v.u >= 0.f && v.u <= 1.f)) v.u = v.u > 1.f ? 1.f : 0.f;
            if (!(v.v >= 0.f && v.v <= 1.f)) v.v = v.v > 1.f ? 1.f : 0.f;
        }
    }
    soft_.clear();
    soft_.reserve(n);
    for (size_t i = 0; i + 3 <= n;) {
        if (i % 6 == 0 && i + 6 <= n && quarterTurnedQuad(&batch_[i])) {
            submit(tex, soft_.data(), soft_.size());
            soft_.clear();
            for (int t = 0; t < 2; ++t) {
                std::vector<Vertex> pieces;
                split(batch_[i + 3 * t], batch_[i + 3 * t + 1], batch_[i + 3 * t + 2], 0, &pieces);
                for (size_t k = 0; k + 3 <= pieces.size(); k += 3) submit(tex, &pieces[k], 3);
            }
            i += 6;
            continue;
        }
        const Vertex* t = &batch_[i];
        switch (fit(t[0], t[1], t[2])) {  // most triangles go as they are
            case Fit::Off: break;
            case Fit::Whole: soft_.insert(soft_.end(), t, t + 3); break;
            case Fit::TooLarge: split(t[0], t[1], t[2], 0, &soft_); break;
        }
        i += 3;
    }
    submit(tex, soft_.data(), soft_.size());
}

SdlRenderer::Fit SdlRenderer::fit(const Vertex& a, const Vertex& b, const Vertex& c) const {
    constexpr float kMaxArea = 256.f * 256.f;  // pixels of bounding box; the fault needs ~10x more
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
    if (x1 < 0 || y1 < 0 || x0 > float(outW_) || y0 > float(outH_)) return Fit::Off;
    return (x1 - x0) * (y1 - y0) > kMaxArea ? Fit::TooLarge : Fit::Whole;
}

void SdlRenderer::split(const Vertex& a, const Vertex& b, const Vertex& c, int depth, std::vector<Vertex>* out) const {
    const Fit f = fit(a, b, c);
    if (f == Fit::Off) return;
    if (f == Fit::Whole || depth >= 7) {
        out->push_back(a);
        out->push_back(b);
        out->push_back(c);
        return;
    }
    auto mid = [](const Vertex& p, const Vertex& q) {
        return Vertex{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.u + q.u) / 2, (p.v + q.v) / 2,
                      uint8_t((p.r + q.r + 1) / 2), uint8_t((p.g + q.g + 1) / 2),
                      uint8_t((p.b + q.b + 1) / 2), uint8_t((p.a + q.a + 1) / 2)};
    };
    Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    split(a, ab, ca, depth + 1, out);
    split(ab, b, bc, depth + 1, out);
    split(ca, bc, c, depth + 1, out);
    split(ab, bc, ca, depth + 1, out);
}

void SdlRenderer::submit(SDL_Texture* tex, const Vertex* v, size_t count) {
    if (count == 0) return;
    const int stride = int(sizeof(Vertex));
    SDL_RenderGeometryRaw(renderer_, tex, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                          &v->u, stride, int(count), nullptr, 0, 0);
    ++calls_;
}

bool SdlRenderer::quarterTurnedQuad(const Vertex* v) {
    // Six vertices on the corners of one axis-aligned rectangle, where moving along x on
    // screen changes v (or moving along y changes u): the image is turned by 90 or 270.
    // Three different x (or y) in the first triangle: not on such a rectangle.
    if ((v[0].x != v[1].x && v[1].x != v[2].x && v[0].x != v[2].x) ||
        (v[0].y != v[1].y && v[1].y != v[2].y && v[0].y != v[2].y))
        return false;
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, v[i].x);
        x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y);
        y1 = std::max(y1, v[i].y);
    }
    for (int i = 0; i < 6; ++i)
        if ((v[i].x != x0 && v[i].x != x1) || (v[i].y != y0 && v[i].y != y1)) return false;
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            if (v[i].y == v[j].y && v[i].x != v[j].x && v[i].v != v[j].v) return true;
            if (v[i].x == v[j].x && v[i].y != v[j].y && v[i].u != v[j].u) return true;
        }
    return false;
}

void SdlRenderer::endFrame() {
    inFrame_ = false;
    if (!onDemand_) endNow();
}

void SdlRenderer::endNow() {
    flushBatch();
    batchTexture_ = nullptr;
    callsLastFrame_ = calls_;
    if (present_) {
        if (target_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        if (target_) SDL_SetRenderTarget(renderer_, target_);
    } else if (executeAtEnd_) {
        // Headless: nothing is shown, but neither SDL's command queue nor the GL driver's
        // may grow without end. With no present to end the frame, the driver keeps every
        // command, and every texture freed since, until told to finish them: then what
        // was freed is given back now (a surface loss frees every texture at once).
        SDL_RenderFlush(renderer_);
        if (glFinish_) glFinish_();
    }
}

void SdlRenderer::updateView() {
    // Design points (origin bottom-left, y up) onto the picture's rectangle in the output
    // pixels (origin top-left, y down): the whole output, or a letterboxed part of it.
    Size design = Director::get().getWinSize();
    view_ = Affine();
    picture_ = SDL_Rect{0, 0, outW_, outH_};
    if (design.width <= 0 || design.height <= 0 || outW_ <= 0 || outH_ <= 0) return;
    Rect pic = Director::get().pictureRect(Size(float(outW_), float(outH_)));
    view_.a = pic.size.width / design.width;
    view_.d = -pic.size.height / design.height;
    view_.tx = pic.origin.x;
    view_.ty = pic.origin.y + pic.size.height;
    picture_ = SDL_Rect{int(pic.origin.x), int(pic.origin.y), int(pic.size.width), int(pic.size.height)};
}

Affine SdlRenderer::viewTransform() const {
    // Every sprite asks: within a frame the answer is the one made at its start.
    if (!inFrame_) const_cast<SdlRenderer*>(this)->updateView();
    return view_;
}

void SdlRenderer::uploadTexture(Texture* texture) {
    if (!texture) return;
    const std::vector<unsigned char>& px = TextureBackend::pixels(*texture);
    int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (auto* old = static_cast<SDL_Texture*>(TextureBackend::handle(*texture))) {
        if (texture == batchTexture_) flushBatch();
        SDL_DestroyTexture(old);
        TextureBackend::setHandle(*texture, nullptr);
    }
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) {
        eng::logError("renderer: texture '%s' has no pixels to upload", texture->file().c_str());
        uploaded_.erase(texture);
        return;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        eng::logError("renderer: cannot create a %dx%d texture for '%s': %s", w, h, texture->file().c_str(),
                 SDL_GetError());
        uploaded_.erase(texture);
        return;
    }
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    TextureBackend::dropPixels(*texture);  // SDL has its copy
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    TextureBackend::setHandle(*texture, t);
    uploaded_.insert(texture);
}

void SdlRenderer::releaseTexture(Texture* texture) {
    if (!texture) return;
    if (texture == batchTexture_) {
        flushBatch();
        batchTexture_ = nullptr;
    }
    if (auto* t = static_cast<SDL_Texture*>(TextureBackend::handle(*texture))) SDL_DestroyTexture(t);
    TextureBackend::setHandle(*texture, nullptr);
    uploaded_.erase(texture);
}

bool SdlRenderer::readPixels(int* w, int* h, std::vector<uint8_t>* rgba) {
    replay();
    flushBatch();
    int rw = outW_, rh = outH_;
    if (target_) {
        SDL_SetRenderTarget(renderer_, target_);
        rw = targetW_;
        rh = targetH_;
    }
    SDL_RenderFlush(renderer_);
    if (rw <= 0 || rh <= 0) return false;
    rgba->assign(size_t(rw) * size_t(rh) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), rw * 4) != 0) {
        eng::logError("renderer: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    *w = rw;
    *h = rh;
    return true;
}

void SdlRenderer::invalidateStateCache() {
    flushBatch();
    batchTexture_ = nullptr;
}

void SdlRenderer::targetsReset() {
    // The target's contents are gone; it is recreated (or redrawn) from the next frame.
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    targetW_ = targetH_ = 0;
    if (onDemand_) recPending_ = true;  // the recorded frame is drawn again when read
}

void SdlRenderer::deviceReset() {
    reclaimSpare();
    batch_.clear();
    batchTexture_ = nullptr;
    targetsReset();
    std::vector<Texture*> live(uploaded_.begin(), uploaded_.end());
    for (Texture* t : live) {
        if (auto* old = static_cast<SDL_Texture*>(TextureBackend::handle(*t))) SDL_DestroyTexture(old);
        TextureBackend::setHandle(*t, nullptr);
        uploaded_.erase(t);
    }
    for (Texture* t : live) uploadTexture(t);
}

}  // namespace eng::sdl
