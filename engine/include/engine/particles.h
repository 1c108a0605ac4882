// Particle emitters from particle-editor property lists (XML plist).
//
// Gravity (emitterType 0) and radial (1) modes. An emitter starts at the description's
// source position until placed. With a finite duration it stops emitting, lets its live
// particles finish, and stays in the tree. A missing or malformed description gives an
// emitter that emits nothing, and a log line. A description file is read once.
//
// Limits, far above what any real effect needs: a description is a regular file of at
// most 1 MiB; an emitter holds at most 2000 particles and emits at most 1000 a second
// (asking for more gets these).
#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/texture.h"

namespace eng {

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    // Reads the descriptions (each file is read once, whatever reads it first) and loads
    // their images now, so the emitters a scene makes later cost its frames neither. The
    // scene keeps the images for as long as it may make those emitters.
    [[nodiscard]] static TextureRefs preload(const std::vector<std::string>& plistFiles);
    // Forgets every description read, so the next emitter reads its file again.
    static void forgetDescriptions();
    const char* typeName() const override { return "emitter"; }
    void stopSystem();   // stop emitting; live particles finish
    void resetSystem();  // start emitting again from time 0
    bool isActive() const;
    int particleCount() const;
    float getDuration() const;  // -1 = forever
    void setDuration(float d);
    const std::string& file() const;
    bool isValid() const;  // false when the description could not be read
    void draw(Renderer& renderer, const Affine& toPixels) override;

protected:
    ParticleSystem();
    ~ParticleSystem() override;

private:
    friend struct EmitterAccess;  // the director's frame step (engine/src)
    struct Impl;
    Impl* impl_ = nullptr;
};

}  // namespace eng
