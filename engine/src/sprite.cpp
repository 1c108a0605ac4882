#include "engine/sprite.h"

#include <algorithm>

#include "engine/render.h"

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
    setContentSize(s);
}

void Sprite::setTextureRect(const Rect& r) {
    texRect_ = r;
    setContentSize(r.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    Texture* tex = texture_.get();
    if (!tex || getOpacity() == 0) return;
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
    if (isFlippedX()) {
        float w = r.size.width;
        float a = w - nl, b = w - nr;
        nl = b;
        nr = a;
        std::swap(x0, x1);  // keep the texel that was on the left now on the right
    }
    if (isFlippedY()) {
        float h = r.size.height;
        float a = h - nt, b = h - nb;
        nt = b;
        nb = a;
        std::swap(y0, y1);
    }
    float u0 = x0 / iw, u1 = x1 / iw, v0 = y0 / ih, v1 = y1 / ih;

    Affine m = world.then(renderer.viewTransform());
    Color3B c = getColor();
    uint8_t a = uint8_t(getOpacity());
    auto vert = [&](float x, float y, float u, float v) {
        Vec2 p = m.apply({x, y});
        return Vertex{p.x, p.y, u, v, c.r, c.g, c.b, a};
    };
    // After a flip the left edge (nl) still carries u0 and the top edge (nt) v0.
    Vertex tl = vert(nl, nt, u0, v0), tr = vert(nr, nt, u1, v0);
    Vertex bl = vert(nl, nb, u0, v1), br = vert(nr, nb, u1, v1);
    Vertex v[6] = {tl, bl, tr, tr, bl, br};
    renderer.drawTriangles(tex, v, 6, Blend::Alpha);
}

}  // namespace eng
