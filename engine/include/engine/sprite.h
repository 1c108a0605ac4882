// Sprites: an image (through the texture cache), optionally a sub-rectangle of it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/node.h"
#include "engine/render.h"
#include "engine/texture.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    bool initWithFile(const std::string& file);
    const char* typeName() const override { return "sprite"; }

    // Swaps the image through the cache; the content size follows the new image and
    // the texture rectangle resets to the whole image.
    void setTexture(const std::string& file);
    Texture* getTexture() const { return texture_.get(); }
    const std::string& getFile() const { return file_; }

    // The part of the image shown, in image coordinates (origin top-left, y down, in
    // points). The content size becomes the rectangle's size. Whatever part of the
    // rectangle lies outside the image is neither drawn nor read.
    void setTextureRect(const Rect& r);
    Rect getTextureRect() const { return texRect_; }

    void draw(Renderer& renderer, const Affine& toPixels) override;

protected:
    Sprite() = default;
    OwnContent ownContent(const Affine& toPixels, Texture** texture, Vertex corners[4]) override;

private:
    void updateQuad();
    RefPtr<Texture> texture_;
    // The drawn quad in node space and its texture coordinates, made again when the image,
    // its rectangle or a flip changes.
    struct Quad {
        float left = 0, right = 0, top = 0, bottom = 0;
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        bool empty = true;
        bool flipX = false, flipY = false;  // the flips it was made for
    };
    Quad quad_;
    bool quadDirty_ = true;
    std::string file_;
    Rect texRect_;
};

}  // namespace eng
