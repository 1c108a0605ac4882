#include "sdl/sdl_renderer.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/sdl_platform.h"
#include "engine/texture.h"

namespace eng::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present) {
    targetSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    batch_.reserve(6 * 512);
    updateOutputSize();
}

SdlRenderer::~SdlRenderer() {
    // Textures outlive the renderer (the cache is process-wide): forget their GPU copies
    // so nothing later touches a destroyed SDL_Texture.
    for (Texture* t : uploaded_) {
        if (t->backendHandle()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t->backendHandle()));
        t->setBackendHandle(nullptr);
    }
    uploaded_.clear();
    if (target_) SDL_DestroyTexture(target_);
}

void SdlRenderer::updateOutputSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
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
        eng::log("renderer: no render target (%s); drawing straight to the screen", SDL_GetError());
        targetSupported_ = false;
        return false;
    }
    targetW_ = outW_;
    targetH_ = outH_;
    return true;
}

void SdlRenderer::beginFrame(Color3B clear) {
    // The output size is what the window has now; a resize changes it between frames.
    SDL_SetRenderTarget(renderer_, nullptr);
    updateOutputSize();
    updateView();
    inFrame_ = true;
    if (ensureTarget()) SDL_SetRenderTarget(renderer_, target_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    batch_.clear();
    batchTexture_ = nullptr;
    calls_ = 0;
}

SDL_Texture* SdlRenderer::handleFor(Texture* texture) {
    if (!texture) return nullptr;
    if (!texture->backendHandle()) uploadTexture(texture);
    return static_cast<SDL_Texture*>(texture->backendHandle());
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count, Blend blend) {
    if (count < 3 || !vertices) return;
    count -= count % 3;
    if (texture != batchTexture_ || blend != batchBlend_) {
        flushBatch();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    batch_.insert(batch_.end(), vertices, vertices + count);
    if (software_) {
        // The software renderer drops a whole triangle whose texture coordinates leave
        // [0, 1], even by a rounding error: keep them inside.
        for (size_t i = batch_.size() - size_t(count); i < batch_.size(); ++i) {
            Vertex& v = batch_[i];
            if (v.u < 0.f || v.u > 1.f) v.u = std::clamp(v.u, 0.f, 1.f);
            if (v.v < 0.f || v.v > 1.f) v.v = std::clamp(v.v, 0.f, 1.f);
        }
    }
}

void SdlRenderer::flushBatch() {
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
            eng::log("renderer: premultiplied blending unsupported by '%s', using alpha blending",
                     info.name ? info.name : "?");
            premultipliedOk_ = false;
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0 && mode == premultiplied_) {
        premultipliedOk_ = false;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    if (software_ && tex) {
        // SDL's software renderer turns an axis-aligned textured quad into a blit, which
        // cannot turn the image a quarter: such quads come out mirrored along the diagonal.
        // Their triangles go one by one, which it rasterises correctly.
        size_t from = 0, n = batch_.size();
        for (size_t i = 0; i + 6 <= n; i += 6) {
            if (!quarterTurnedQuad(&batch_[i])) continue;
            submit(tex, from, i - from);
            submit(tex, i, 3);
            submit(tex, i + 3, 3);
            from = i + 6;
        }
        submit(tex, from, n - from);
    } else {
        submit(tex, 0, batch_.size());
    }
    batch_.clear();
}

void SdlRenderer::submit(SDL_Texture* tex, size_t first, size_t count) {
    if (count == 0) return;
    const Vertex* v = batch_.data() + first;
    const int stride = int(sizeof(Vertex));
    SDL_RenderGeometryRaw(renderer_, tex, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r), stride,
                          &v->u, stride, int(count), nullptr, 0, 0);
    ++calls_;
}

bool SdlRenderer::quarterTurnedQuad(const Vertex* v) {
    // Six vertices on the corners of one axis-aligned rectangle, where moving along x on
    // screen changes v (or moving along y changes u): the image is turned by 90 or 270.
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
    flushBatch();
    batchTexture_ = nullptr;
    callsLastFrame_ = calls_;
    inFrame_ = false;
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
        // Headless: nothing is shown, but SDL's command queue must not grow without end.
        SDL_RenderFlush(renderer_);
    }
}

void SdlRenderer::updateView() {
    // Exact fit: design points (origin bottom-left, y up) stretched onto the output pixels
    // (origin top-left, y down), x and y independently.
    Size design = Director::get().getWinSize();
    view_ = Affine();
    if (design.width <= 0 || design.height <= 0 || outW_ <= 0 || outH_ <= 0) return;
    view_.a = float(outW_) / design.width;
    view_.d = -float(outH_) / design.height;
    view_.ty = float(outH_);
}

Affine SdlRenderer::viewTransform() const {
    // Every sprite asks: within a frame the answer is the one made at its start.
    if (!inFrame_) const_cast<SdlRenderer*>(this)->updateView();
    return view_;
}

void SdlRenderer::uploadTexture(Texture* texture) {
    if (!texture) return;
    const std::vector<unsigned char>& px = texture->rgba();
    int w = texture->pixelWidth(), h = texture->pixelHeight();
    if (auto* old = static_cast<SDL_Texture*>(texture->backendHandle())) {
        if (texture == batchTexture_) flushBatch();
        SDL_DestroyTexture(old);
        texture->setBackendHandle(nullptr);
    }
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * size_t(h) * 4) {
        eng::log("renderer: texture '%s' has no pixels to upload", texture->file().c_str());
        uploaded_.erase(texture);
        return;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        eng::log("renderer: cannot create a %dx%d texture for '%s': %s", w, h, texture->file().c_str(),
                 SDL_GetError());
        uploaded_.erase(texture);
        return;
    }
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    texture->setBackendHandle(t);
    uploaded_.insert(texture);
}

void SdlRenderer::releaseTexture(Texture* texture) {
    if (!texture) return;
    if (texture == batchTexture_) {
        flushBatch();
        batchTexture_ = nullptr;
    }
    if (auto* t = static_cast<SDL_Texture*>(texture->backendHandle())) SDL_DestroyTexture(t);
    texture->setBackendHandle(nullptr);
    uploaded_.erase(texture);
}

bool SdlRenderer::readPixels(int* w, int* h, std::vector<uint8_t>* rgba) {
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
        eng::log("renderer: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    *w = rw;
    *h = rh;
    return true;
}

bool SdlRenderer::writePNG(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!readPixels(&w, &h, &px)) return false;
    // The frame is opaque; a cleared alpha channel from the GPU must not make it see-through.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return sdl::writePNG(path, w, h, px.data());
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
}

void SdlRenderer::deviceReset() {
    batch_.clear();
    batchTexture_ = nullptr;
    targetsReset();
    std::vector<Texture*> live(uploaded_.begin(), uploaded_.end());
    for (Texture* t : live) {
        if (auto* old = static_cast<SDL_Texture*>(t->backendHandle())) SDL_DestroyTexture(old);
        t->setBackendHandle(nullptr);
        uploaded_.erase(t);
    }
    for (Texture* t : live) uploadTexture(t);
}

}  // namespace eng::sdl
