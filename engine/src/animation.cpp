/*
 * Builds autoreleased animations from a list of image files, preloading their textures at
 * creation, and works out their total playing time.
 */
#include "engine/animation.h"

#include <limits>

#include "engine/texture.h"

namespace eng {

Animation* Animation::create(std::vector<std::string> files, float delayPerFrame, int loops) {
    Animation* a = new Animation();
    a->files_ = std::move(files);
    a->delay_ = delayPerFrame > 0 ? delayPerFrame : 0;
    a->loops_ = (loops == kForever || loops > 0) ? loops : 1;
    a->frames_ = TextureCache::get().preload(a->files_);
    a->autorelease();
    return a;
}

float Animation::duration() const {
    if (loops_ == kForever) return std::numeric_limits<float>::infinity();
    // Four files at 0.1 s each with two loops last 0.8 s.
    return float(files_.size()) * delay_ * float(loops_);
}

}  // namespace eng
