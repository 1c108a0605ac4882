// The plain loop the engine's frames are held against: what a hand-written program does
// for the same picture, with no engine. A batch of vertices written once and handed to
// SDL_RenderGeometryRaw per run of one texture; quads worked out from a transform; and a
// particle emitter (gravity or radial mode, endless or a burst) simulated from a description.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry.h"
#include "engine/platform.h"
#include "vertex_writer.h"

namespace plain {

// Position (pixels), texture coordinates, colour: handed to SDL with strides.
struct Vertex {
    float x, y, u, v;
    SDL_Color color;
};

class Batch {
public:
    explicit Batch(SDL_Renderer* r) : r_(r), v_(6 * 1024) {}
    // Six vertices for a quad with texture `t`; a new texture sends what was batched.
    Vertex* quad(SDL_Texture* t) {
        if (t != tex_ || n_ + 6 > v_.size()) flush();
        tex_ = t;
        n_ += 6;
        return &v_[n_ - 6];
    }
    void flush() {
        if (n_) {
            const int stride = int(sizeof(Vertex));
            SDL_RenderGeometryRaw(r_, tex_, &v_[0].x, stride, &v_[0].color, stride, &v_[0].u, stride, int(n_),
                                  nullptr, 0, 0);
        }
        n_ = 0;
    }

private:
    SDL_Renderer* r_;
    SDL_Texture* tex_ = nullptr;
    std::vector<Vertex> v_;
    size_t n_ = 0;
};

// A quad from corner c along the edges ex (to the right) and ey (to the top), in pixels;
// texture coordinates (u0, v0) at the top left to (u1, v1) at the bottom right.
inline void writeQuad(Vertex* v, float cx, float cy, float exX, float exY, float eyX, float eyY, SDL_Color col,
                      float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const Vertex bl{cx, cy, u0, v1, col}, br{cx + exX, cy + exY, u1, v1, col};
    const Vertex tl{cx + eyX, cy + eyY, u0, v0, col}, tr{cx + exX + eyX, cy + exY + eyY, u1, v0, col};
    eng::detail::writeQuad(v, tl, tr, bl, br);
}

// A particle description: the keys particle editors write.
struct Description {
    int maxParticles = 0;
    bool radial = false;            // particles turn about the emitter instead of flying off
    float duration = -1;            // s of emission; -1: endless
    float life = 0, lifeVar = 0;    // s
    float angle = 0, angleVar = 0;  // degrees
    float speed = 0, speedVar = 0;  // points/s (gravity mode)
    float gravityX = 0, gravityY = 0;
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;  // points (radial mode)
    float turn = 0, turnVar = 0;                                                 // degrees/s (radial mode)
    float sourceVarX = 0, sourceVarY = 0;
    float startSize = 0, startSizeVar = 0, finishSize = 0, finishSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, finishSpin = 0, finishSpinVar = 0;  // degrees
    float start[4] = {1, 1, 1, 1}, startVar[4] = {}, finish[4] = {1, 1, 1, 1}, finishVar[4] = {};
    bool premultiplied = false;
};

class Emitter {
public:
    Emitter(const Description& d, float x, float y) : d_(d), x_(x), y_(y) {}

    void update(float dt) {
        if (d_.duration < 0 || elapsed_ < d_.duration) {
            const float rate = d_.life / float(d_.maxParticles);  // s per particle
            counter_ += dt;
            while (int(live_.size()) < d_.maxParticles && counter_ > rate) {
                emit();
                counter_ -= rate;
            }
            if (int(live_.size()) >= d_.maxParticles) counter_ = std::min(counter_, rate);
            elapsed_ += dt;
        }
        size_t w = 0;
        for (Particle& p : live_) {
            p.life -= dt;
            if (p.life <= 0) continue;
            if (d_.radial) {
                p.angle += p.dangle * dt;
                p.radius += p.dradius * dt;
                p.x = std::cos(p.angle) * p.radius;
                p.y = std::sin(p.angle) * p.radius;
            } else {
                p.vx += d_.gravityX * dt;
                p.vy += d_.gravityY * dt;
                p.x += p.vx * dt;
                p.y += p.vy * dt;
            }
            for (int k = 0; k < 4; ++k) p.rgba[k] += p.drgba[k] * dt;
            p.size = std::max(0.f, p.size + p.dsize * dt);
            p.spin += p.dspin * dt;
            live_[w++] = p;
        }
        live_.resize(w);
    }

    // Draws through `m`, from the emitter's parent space to pixels.
    void draw(Batch& batch, SDL_Texture* tex, const eng::Affine& m) const {
        auto byte = [](float f) { return Uint8(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
        for (const Particle& p : live_) {
            const float h = p.size / 2;
            float s = 0, c = 1;
            if (p.spin != 0) {
                const float r = p.spin * float(M_PI) / 180;
                s = std::sin(r);
                c = std::cos(r);
            }
            // Edges of the turned square (clockwise, y up) through m.
            const float ex = 2 * h * c, ey = -2 * h * s, fx = 2 * h * s, fy = 2 * h * c;
            const float px = x_ + p.x - h * c - h * s, py = y_ + p.y + h * s - h * c;  // bottom-left corner
            SDL_Color col{byte(p.rgba[0]), byte(p.rgba[1]), byte(p.rgba[2]), byte(p.rgba[3])};
            if (d_.premultiplied) {
                col.r = Uint8(col.r * col.a / 255);
                col.g = Uint8(col.g * col.a / 255);
                col.b = Uint8(col.b * col.a / 255);
            }
            writeQuad(batch.quad(tex), m.a * px + m.c * py + m.tx, m.b * px + m.d * py + m.ty, m.a * ex + m.c * ey,
                      m.b * ex + m.d * ey, m.a * fx + m.c * fy, m.b * fx + m.d * fy, col);
        }
    }

    size_t count() const { return live_.size(); }

private:
    struct Particle {
        float x, y, vx, vy;  // from the emitter (points), points/s
        float angle, dangle, radius, dradius;  // radial mode: radians, radians/s, points, points/s
        float rgba[4], drgba[4];
        float size, dsize, spin, dspin, life;
    };
    static float rand11() { return eng::randomFloat01() * 2 - 1; }

    void emit() {
        Particle p{};
        p.x = d_.sourceVarX * rand11();
        p.y = d_.sourceVarY * rand11();
        p.life = std::max(0.f, d_.life + d_.lifeVar * rand11());
        const float life = p.life > 0 ? p.life : 1;
        for (int k = 0; k < 4; ++k) {
            const float from = std::clamp(d_.start[k] + d_.startVar[k] * rand11(), 0.f, 1.f);
            const float to = std::clamp(d_.finish[k] + d_.finishVar[k] * rand11(), 0.f, 1.f);
            p.rgba[k] = from;
            p.drgba[k] = (to - from) / life;
        }
        p.size = std::max(0.f, d_.startSize + d_.startSizeVar * rand11());
        const float to = std::max(0.f, d_.finishSize + d_.finishSizeVar * rand11());
        p.dsize = (to - p.size) / life;
        p.spin = d_.startSpin + d_.startSpinVar * rand11();
        p.dspin = (d_.finishSpin + d_.finishSpinVar * rand11() - p.spin) / life;
        const float a = (d_.angle + d_.angleVar * rand11()) * float(M_PI) / 180;
        if (d_.radial) {
            p.angle = a;
            p.radius = d_.startRadius + d_.startRadiusVar * rand11();
            p.dradius = (d_.endRadius + d_.endRadiusVar * rand11() - p.radius) / life;
            p.dangle = (d_.turn + d_.turnVar * rand11()) * float(M_PI) / 180;
            p.x = std::cos(a) * p.radius;
            p.y = std::sin(a) * p.radius;
        } else {
            const float v = d_.speed + d_.speedVar * rand11();
            p.vx = std::cos(a) * v;
            p.vy = std::sin(a) * v;
        }
        live_.push_back(p);
    }

    Description d_;
    float x_, y_;       // where particles are born (parent space)
    float counter_ = 0;  // s of emission not yet turned into particles
    float elapsed_ = 0;  // s emitted so far
    std::vector<Particle> live_;
};

}  // namespace plain
