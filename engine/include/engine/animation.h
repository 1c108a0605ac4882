// Frame animations: image files with a delay per frame, played once, N times or forever.
// The frames are decoded when the animation is made (TextureCache::preload), not on the
// frame that first shows each one, and the animation holds them while it lives.
#pragma once
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/texture.h"

namespace eng {

class Animation : public Ref {
public:
    static constexpr int kForever = -1;
    // loops: 1 = once, N = N times, kForever = until stopped.
    static Animation* create(std::vector<std::string> files, float delayPerFrame, int loops = 1);
    const std::vector<std::string>& files() const { return files_; }
    float delayPerFrame() const { return delay_; }
    int loops() const { return loops_; }
    float duration() const;  // one pass times loops (infinite when forever)

private:
    Animation() = default;
    std::vector<std::string> files_;
    TextureRefs frames_;  // decoded ahead, kept from the cache's release of unused images
    float delay_ = 0;
    int loops_ = 1;
};

}  // namespace eng
