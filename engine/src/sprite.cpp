#include "engine/sprite.h"

#include <algorithm>

#include "engine/render.h"
#include "vertex_writer.h"

namespace eng {

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    texture_ = RefPtr<Texture>(TextureCache::get().addImage(file));
    Size s = texture_ ? texture_->contentSize() : Size();
    texRect_ = Rect(0, 0, s.width, s.height);
    quadDirty_ = true;
    restyled();
    setContentSize(s);
}

void Sprite::setTextureRect(const Rect& r) {
    texRect_ = r;
    quadDirty_ = true;
    restyled();
    setContentSize(r.size);
}

void Sprite::updateQuad() {
    quadDirty_ = false;
    Quad& q = quad_;
    q.flipX = isFlippedX();
    q.flipY = isFlippedY();
    q.empty = true;
    Texture* tex = texture_.get();
    if (!tex) return;
    const Size image = tex->contentSize();  // points: the rectangle is in points too
    const float iw = image.width, ih = image.height;
    if (iw <= 0 || ih <= 0) return;

    // Clip the shown rectangle to the image: texture coordinates outside [0, 1] are
    // never emitted (some renderers then draw nothing at all).
    const Rect& r = texRect_;
    float x0 = std::max(r.minX(), 0.f), x1 = std::min(r.maxX(), iw);
    float y0 = std::max(r.minY(), 0.f), y1 = std::min(r.maxY(), ih);
    if (x1 <= x0 || y1 <= y0) return;

    // Node space: x from the rectangle's left; y up from its bottom (image y runs down).
    float nl = x0 - r.minX(), nr = x1 - r.minX();
    float nt = r.size.height - (y0 - r.minY()), nb = r.size.height - (y1 - r.minY());
    if (q.flipX) {
        float w = r.size.width;
        float a = w - nl, b = w - nr;
        nl = b;
        nr = a;
        std::swap(x0, x1);  // keep the texel that was on the left now on the right
    }
    if (q.flipY) {
        float h = r.size.height;
        float a = h - nt, b = h - nb;
        nt = b;
        nb = a;
        std::swap(y0, y1);
    }
    // After a flip the left edge still carries u0 and the top edge v0.
    q.left = nl;
    q.right = nr;
    q.top = nt;
    q.bottom = nb;
    q.u0 = x0 / iw;
    q.u1 = x1 / iw;
    q.v0 = y0 / ih;
    q.v1 = y1 / ih;
    q.empty = false;
}

Node::OwnContent Sprite::ownContent(const Affine& toPixels, Texture** texture, Vertex corners[4]) {
    Texture* tex = texture_.get();
    if (!tex || getOpacity() == 0) return OwnContent::Nothing;
    if (quadDirty_ || quad_.flipX != isFlippedX() || quad_.flipY != isFlippedY()) updateQuad();
    const Quad& q = quad_;
    if (q.empty) return OwnContent::Nothing;
    const Color3B c = getColor();
    const uint8_t a = uint8_t(getOpacity());
    // The corner at (left, bottom) and the two edges from it, in pixels.
    const Affine& m = toPixels;
    const float x0 = m.a * q.left + m.c * q.bottom + m.tx, y0 = m.b * q.left + m.d * q.bottom + m.ty;
    const float w = q.right - q.left, h = q.top - q.bottom;
    const float wx = m.a * w, wy = m.b * w, hx = m.c * h, hy = m.d * h;
    corners[0] = Vertex{x0 + hx, y0 + hy, q.u0, q.v0, c.r, c.g, c.b, a};            // top left
    corners[1] = Vertex{x0, y0, q.u0, q.v1, c.r, c.g, c.b, a};                      // bottom left
    corners[2] = Vertex{x0 + wx + hx, y0 + wy + hy, q.u1, q.v0, c.r, c.g, c.b, a};  // top right
    corners[3] = Vertex{x0 + wx, y0 + wy, q.u1, q.v1, c.r, c.g, c.b, a};            // bottom right
    *texture = tex;
    return OwnContent::Quad;
}

void Sprite::draw(Renderer& renderer, const Affine& toPixels) {
    Texture* tex = nullptr;
    Vertex v[4];
    if (ownContent(toPixels, &tex, v) != OwnContent::Quad) return;
    detail::drawQuad(renderer, tex, Blend::Alpha, [&v](auto& put) { put(v[0], v[2], v[1], v[3]); });
}

}  // namespace eng
