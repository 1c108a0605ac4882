/*
 * Reads particle descriptions from XML property lists and runs the emitters made from them.
 * create() takes a description, parsed once per asset source and shared through a cache, and
 * copies its parameters into the emitter. Each update then emits, ages and moves particles, and
 * draw() turns the living ones into textured quads. Updates go through a global list of emitters
 * in creation order and pass over those that are not running. A file that cannot be read still
 * gives a node, but one that emits nothing.
 */
#include "engine/particles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/number_text.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/texture.h"
#include "particles_internal.h"
#include "vertex_writer.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Limits no real effect comes near (the game's largest has 90 particles and emits 67 a
// second; its descriptions are 3 KB): a description asking for more gets these.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxParticles = 2000;
constexpr float kMaxEmissionRate = 1000;  // particles per second

// Every emitter alive, in creation order: the update order decides who draws which
// random numbers, so it must not depend on addresses.
std::vector<ParticleSystem*>& emitters() {
    // Made with new and not deleted, so the list is still there for an emitter destroyed during
    // program exit.
    static auto* v = new std::vector<ParticleSystem*>();
    return *v;
}

// -1 .. 1
float rand11() { return randomFloat01() * 2.f - 1.f; }

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// A particle moves in one mode only, so the two modes share their room: the frame's walk
// over every particle reads less.
union Motion {
    // Which half is in use depends on emitterType alone: 1 means radial, any other value gravity.
    // The particle does not record it, so emitOne() and update() have to make the same test.
    struct {
        float dirX, dirY;  // velocity (points/s)
        float radialAccel, tangentialAccel;
    } gravity;
    struct {
        float angle, degreesPerSecond, radius, deltaRadius;  // radians, radians/s, points, points/s
    } radial;
};

struct Particle {
    Vec2 pos;     // gravity mode: offset from where it was born; radial: from its centre
    Vec2 origin;  // emitter position (parent space) at birth
    Motion motion{};
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

// One parsed description; missing keys read as 0 (or the format's usual default).
using Dict = std::map<std::string, std::string>;

// Reads the top dict as a flat run of keys and values. Scalars stay text and booleans become 1 or
// 0, so number() can read them alike. On false, why holds the reason and out may already hold the
// pairs before the fault.
bool parsePlist(const std::vector<unsigned char>& bytes, Dict* out, std::string* why) {
    if (bytes.size() > kMaxFileBytes) {
        *why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(bytes.data(), bytes.size());
    if (!res) {
        *why = std::string("not valid XML: ") + res.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        *why = "no <plist><dict> at the top";
        return false;
    }
    std::string key;
    bool haveKey = false;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        std::string name = n.name();
        if (name == "key") {
            key = n.text().as_string();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            *why = "a value without a key";
            return false;
        }
        // The key is used up even when the value is of a kind ignored below; otherwise a second
        // value after it would pass as belonging to the same key.
        haveKey = false;
        if (name == "real" || name == "integer" || name == "string") {
            (*out)[key] = n.text().as_string();
        } else if (name == "true") {
            (*out)[key] = "1";
        } else if (name == "false") {
            (*out)[key] = "0";
        }  // arrays, dicts, data: not part of a particle description we use
    }
    return true;
}

// The Var fields are half-ranges: a value is its base plus the variance times a random number from
// -1 to 1, so speed 100 with variance 20 gives 80 to 120.
struct Params {
    int maxParticles = 0;
    float duration = -1;
    int emitterType = 0;  // 0 gravity, 1 radial
    float angle = 0, angleVar = 0;
    float life = 0, lifeVar = 0;
    float speed = 0, speedVar = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    Color4F startColor, startColorVar, endColor, endColorVar;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Vec2 source, sourceVar;
    int blendSrc = 770, blendDst = 771;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    std::string texture;
};

// A missing key succeeds and leaves *out alone, which is how defaults survive. White space at the
// ends and one leading plus are dropped, since parseFloat() takes neither; infinities and NaN
// parse but are refused here, also leaving *out as it was.
bool number(const Dict& d, const char* key, float* out, std::string* why) {
    auto it = d.find(key);
    if (it == d.end()) return true;  // keep the default
    const std::string& s = it->second;
    const char* b = s.data();
    const char* e = b + s.size();
    while (b < e && std::isspace((unsigned char)*b)) ++b;
    while (e > b && std::isspace((unsigned char)e[-1])) --e;
    if (b < e && *b == '+') ++b;
    float v = 0;
    if (!parseFloat(b, e, &v) || !std::isfinite(v)) {
        *why = std::string("'") + key + "' is not a number: '" + s + "'";
        return false;
    }
    *out = v;
    return true;
}

bool readParams(const Dict& d, Params* p, std::string* why) {
    if (!d.count("maxParticles")) {
        *why = "no maxParticles: not a particle description";
        return false;
    }
    float f = 0;
    bool ok = true;
    // After one failure the && skips the later reads, so why keeps the message of the first bad
    // number.
    auto num = [&](const char* k, float* out) { ok = ok && number(d, k, out, why); };
    num("maxParticles", &f);
    p->maxParticles = saturatingInt(f, 0, kMaxParticles, 0);
    num("duration", &p->duration);
    // f still holds maxParticles; without the reset, a file with no emitterType would take that
    // number as its mode.
    f = 0;
    num("emitterType", &f);
    p->emitterType = saturatingInt(f, INT_MIN, INT_MAX, 0);
    num("angle", &p->angle);
    num("angleVariance", &p->angleVar);
    num("particleLifespan", &p->life);
    num("particleLifespanVariance", &p->lifeVar);
    num("speed", &p->speed);
    num("speedVariance", &p->speedVar);
    num("gravityx", &p->gravity.x);
    num("gravityy", &p->gravity.y);
    num("radialAcceleration", &p->radialAccel);
    num("radialAccelVariance", &p->radialAccelVar);
    num("tangentialAcceleration", &p->tangentialAccel);
    num("tangentialAccelVariance", &p->tangentialAccelVar);
    num("maxRadius", &p->maxRadius);
    num("maxRadiusVariance", &p->maxRadiusVar);
    num("minRadius", &p->minRadius);
    num("minRadiusVariance", &p->minRadiusVar);
    num("rotatePerSecond", &p->rotatePerSecond);
    num("rotatePerSecondVariance", &p->rotatePerSecondVar);
    auto color = [&](const char* prefix, Color4F* c) {
        std::string s(prefix);
        num((s + "Red").c_str(), &c->r);
        num((s + "Green").c_str(), &c->g);
        num((s + "Blue").c_str(), &c->b);
        num((s + "Alpha").c_str(), &c->a);
    };
    // Color4F starts as opaque white, which suits a base colour; as a variance it would scatter
    // each channel by up to 1, so missing variances must start from 0.
    p->startColorVar = p->endColorVar = Color4F{0, 0, 0, 0};
    color("startColor", &p->startColor);
    color("startColorVariance", &p->startColorVar);
    color("finishColor", &p->endColor);
    color("finishColorVariance", &p->endColorVar);
    num("startParticleSize", &p->startSize);
    num("startParticleSizeVariance", &p->startSizeVar);
    p->endSize = -1;  // -1: same as the start size
    num("finishParticleSize", &p->endSize);
    num("finishParticleSizeVariance", &p->endSizeVar);
    num("rotationStart", &p->startSpin);
    num("rotationStartVariance", &p->startSpinVar);
    num("rotationEnd", &p->endSpin);
    num("rotationEndVariance", &p->endSpinVar);
    num("sourcePositionx", &p->source.x);
    num("sourcePositiony", &p->source.y);
    num("sourcePositionVariancex", &p->sourceVar.x);
    num("sourcePositionVariancey", &p->sourceVar.y);
    // The defaults go in first so that missing keys keep them; number() writes floats, hence the
    // detour.
    float bs = float(p->blendSrc), bd = float(p->blendDst);
    num("blendFuncSource", &bs);
    num("blendFuncDestination", &bd);
    p->blendSrc = saturatingInt(bs, INT_MIN, INT_MAX, p->blendSrc);
    p->blendDst = saturatingInt(bd, INT_MIN, INT_MAX, p->blendDst);
    auto tex = d.find("textureFileName");
    if (tex != d.end()) p->texture = tex->second;
    return ok;
}

Blend blendOf(int src, int dst) {
    // The destination is tested first, so a destination of 1 is additive whatever the source;
    // pairs not recognised fall back to Alpha.
    if (dst == 1) return Blend::Additive;             // GL_ONE
    if (src == 1 && dst == 771) return Blend::Premultiplied;
    return Blend::Alpha;
}

uint8_t byte01(float v) { return v > 0 ? uint8_t(std::min(v, 1.f) * 255.f + 0.5f) : 0; }  // NaN: 0

}  // namespace

// The state behind one emitter: its own copy of the parameters, the living particles and the
// emission clock. duration stands apart from p because setDuration() changes it and leaves the
// description's value as read.
struct ParticleSystem::Impl {
    std::string file;
    bool valid = false;
    Params p;
    std::vector<Particle> particles;
    RefPtr<Texture> texture;
    Blend blend = Blend::Alpha;
    bool active = false;
    float elapsed = 0;       // s since emission (re)started
    float emitCounter = 0;   // s of emission not yet turned into particles
    float duration = -1;
    std::vector<Vertex> verts;

    // Each delta is chosen so that the start value reaches the end value after one lifetime. The
    // order of the rand11() calls is part of the behaviour: moving one changes which numbers the
    // later properties, particles and emitters receive.
    void emitOne(Vec2 origin) {
        Particle pt;
        pt.origin = origin;
        pt.pos = {p.sourceVar.x * rand11(), p.sourceVar.y * rand11()};
        pt.timeToLive = std::max(0.f, p.life + p.lifeVar * rand11());
        auto col = [](const Color4F& c, const Color4F& v) {
            return Color4F{std::clamp(c.r + v.r * rand11(), 0.f, 1.f), std::clamp(c.g + v.g * rand11(), 0.f, 1.f),
                           std::clamp(c.b + v.b * rand11(), 0.f, 1.f), std::clamp(c.a + v.a * rand11(), 0.f, 1.f)};
        };
        Color4F start = col(p.startColor, p.startColorVar);
        Color4F end = col(p.endColor, p.endColorVar);
        pt.color = start;
        // A lifetime of 0 would divide by zero below, so 1 stands in; advance() drops such a
        // particle in the same update. With size 10 going to 4 over 2 s, deltaSize is -3 per
        // second.
        float life = pt.timeToLive > 0 ? pt.timeToLive : 1;
        pt.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                         (end.a - start.a) / life};
        float s0 = std::max(0.f, p.startSize + p.startSizeVar * rand11());
        pt.size = s0;
        // A negative end size means the start size as drawn, variance included; the particle then
        // keeps its size and no random number is spent on the end.
        float s1 = p.endSize < 0 ? s0 : std::max(0.f, p.endSize + p.endSizeVar * rand11());
        pt.deltaSize = (s1 - s0) / life;
        float r0 = p.startSpin + p.startSpinVar * rand11();
        float r1 = p.endSpin + p.endSpinVar * rand11();
        pt.rotation = r0;
        pt.deltaRotation = (r1 - r0) / life;
        float a = (p.angle + p.angleVar * rand11()) * kPi / 180.f;
        if (p.emitterType == 1) {
            float startR = p.maxRadius + p.maxRadiusVar * rand11();
            float endR = p.minRadius + p.minRadiusVar * rand11();
            auto& radial = pt.motion.radial;
            radial.radius = startR;
            radial.deltaRadius = (endR - startR) / life;
            radial.angle = a;
            radial.degreesPerSecond = (p.rotatePerSecond + p.rotatePerSecondVar * rand11()) * kPi / 180.f;
            // This replaces the offset drawn from sourceVar above, so in radial mode the source
            // variance does not move the particle, though its two random numbers are still spent.
            pt.pos = {std::cos(a) * startR, std::sin(a) * startR};
        } else {
            float v = p.speed + p.speedVar * rand11();
            auto& gravity = pt.motion.gravity;
            gravity.dirX = std::cos(a) * v;
            gravity.dirY = std::sin(a) * v;
            gravity.radialAccel = p.radialAccel + p.radialAccelVar * rand11();
            gravity.tangentialAccel = p.tangentialAccel + p.tangentialAccelVar * rand11();
        }
        particles.push_back(pt);
    }

    // Emission comes before ageing, so a new particle already moves by the whole dt in the update
    // that makes it. When active is false only emission stops: advance() still runs and the living
    // particles finish their lives.
    void update(float dt, Vec2 origin) {
        if (active && p.life > 0 && p.maxParticles > 0) {
            // Births spaced life / maxParticles apart keep about maxParticles alive: 2 s and 50
            // particles give one every 0.04 s. The second term caps the rate at 1000 a second, so
            // 0.1 s with 2000 particles gives 0.001 s, not 0.00005 s.
            float rate = std::max(p.life / float(p.maxParticles), 1 / kMaxEmissionRate);  // s per particle
            emitCounter += dt;
            // Time left over is carried on: at 0.04 s per particle, an update of 0.1 s from a zero
            // counter emits 2 and keeps 0.02 s.
            while (int(particles.size()) < p.maxParticles && emitCounter > rate) {
                emitOne(origin);
                emitCounter -= rate;
            }
            // While the emitter is full, time would pile up and burst out as soon as particles
            // die; at most one particle's worth is kept.
            if (int(particles.size()) >= p.maxParticles) emitCounter = std::min(emitCounter, rate);
            elapsed += dt;
            // Tested after emitting, so even a duration of 0 gets one update's worth of particles.
            if (duration >= 0 && elapsed >= duration) active = false;
        }
        if (p.emitterType == 1) advance<true>(dt);
        else advance<false>(dt);
    }

    // Ages and moves every particle, dropping those whose life is over; one loop per mode.
    template <bool kRadial>
    void advance(float dt) {
        // Compacts in place: w is the next slot for a survivor and never passes i, so the order is
        // kept. If particle 1 of 0 to 3 dies, particles 2 and 3 move to slots 1 and 2, and the
        // size becomes 3.
        size_t w = 0;
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle& pt = particles[i];
            pt.timeToLive -= dt;
            if (pt.timeToLive <= 0) continue;
            if constexpr (kRadial) {
                auto& m = pt.motion.radial;
                m.angle += m.degreesPerSecond * dt;
                m.radius += m.deltaRadius * dt;
                pt.pos = {std::cos(m.angle) * m.radius, std::sin(m.angle) * m.radius};
            } else {
                auto& m = pt.motion.gravity;
                Vec2 acc = p.gravity;
                if (m.radialAccel != 0 || m.tangentialAccel != 0) {  // most descriptions have neither
                    // pos is the offset from the birth point, so a positive radial acceleration
                    // pushes away from there, and the tangential one acts a quarter turn
                    // counter-clockwise from it. Exactly at the birth point there is no direction,
                    // and both drop out.
                    float len = std::sqrt(pt.pos.x * pt.pos.x + pt.pos.y * pt.pos.y);
                    Vec2 radial = len > 0 ? Vec2(pt.pos.x / len, pt.pos.y / len) : Vec2();
                    Vec2 tangential(-radial.y, radial.x);
                    acc = p.gravity + radial * m.radialAccel + tangential * m.tangentialAccel;
                }
                // The velocity changes first, and the new one moves the particle: from rest with
                // gravity (0, -100) and dt 0.1 it becomes (0, -10), and the offset moves by (0,
                // -1).
                const Vec2 dir = Vec2(m.dirX, m.dirY) + acc * dt;
                m.dirX = dir.x;
                m.dirY = dir.y;
                pt.pos = pt.pos + dir * dt;
            }
            // Rounding can carry a channel slightly past 0 or 1; byte01() clamps it when drawing,
            // while the size is held at 0 here.
            pt.color.r += pt.deltaColor.r * dt;
            pt.color.g += pt.deltaColor.g * dt;
            pt.color.b += pt.deltaColor.b * dt;
            pt.color.a += pt.deltaColor.a * dt;
            pt.size = std::max(0.f, pt.size + pt.deltaSize * dt);
            pt.rotation += pt.deltaRotation * dt;
            if (w != i) particles[w] = pt;
            ++w;
        }
        particles.resize(w);
    }
};

ParticleSystem::ParticleSystem() : impl_(new Impl()) { emitters().push_back(this); }

// The emitter leaves the list before its state is deleted, so updateEmitters() cannot reach it
// afterwards; erasing keeps the others in creation order.
ParticleSystem::~ParticleSystem() {
    auto& v = emitters();
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) v.erase(it);
    delete impl_;
}

namespace {

// A description as read from its file, and the image its emitters draw.
struct Description {
    Params p;
    std::string image;  // the name to ask the texture cache for; empty: none
};

// Every description read so far from the current asset source, by name: a file is
// parsed once, however many emitters are made from it. Failures are not kept: each
// emitter made from a bad file says so.
struct Descriptions {
    std::map<std::string, std::shared_ptr<const Description>> byName;
    unsigned generation = ~0u;  // the asset source they were read from
};
Descriptions& descriptions() {
    static auto* d = new Descriptions();
    return *d;
}

std::shared_ptr<const Description> describe(const std::string& plistFile, std::string* why) {
    Descriptions& all = descriptions();
    if (all.generation != assets::generation()) {
        all.byName.clear();
        all.generation = assets::generation();
    }
    if (auto it = all.byName.find(plistFile); it != all.byName.end()) return it->second;
    std::vector<unsigned char> bytes;
    Dict dict;
    auto d = std::make_shared<Description>();
    if (!assets::read(plistFile, &bytes, why) || !parsePlist(bytes, &dict, why) || !readParams(dict, &d->p, why))
        return nullptr;
    d->image = d->p.texture;
    if (!d->image.empty()) {
        // A texture beside the description wins over one of the same name at the top.
        size_t slash = plistFile.rfind('/');
        // Only a bare image name is tried beside the description: fx/fire.plist with spark.png
        // looks for fx/spark.png, and stays with spark.png if that does not exist.
        if (slash != std::string::npos && d->image.find('/') == std::string::npos) {
            std::string beside = plistFile.substr(0, slash + 1) + d->image;
            if (assets::exists(beside)) d->image = beside;
        }
    }
    all.byName.emplace(plistFile, d);
    return d;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* ps = new ParticleSystem();
    ps->init();
    ps->autorelease();
    Impl& im = *ps->impl_;
    im.file = plistFile;
    std::string why;
    std::shared_ptr<const Description> d = describe(plistFile, &why);
    // The caller gets a node even on failure; valid stays false, which also keeps resetSystem()
    // from starting it.
    if (!d) {
        logWarning("particles: cannot read '%s' (%s); the emitter emits nothing", plistFile.c_str(), why.c_str());
        return ps;
    }
    im.valid = true;
    im.p = d->p;
    im.duration = im.p.duration < 0 ? -1.f : im.p.duration;
    im.blend = blendOf(im.p.blendSrc, im.p.blendDst);
    im.active = true;
    ps->setPosition(im.p.source);
    if (!d->image.empty()) im.texture = RefPtr<Texture>(TextureCache::get().addImage(d->image));
    return ps;
}

// Parses the descriptions and loads their images ahead of use. The cached descriptions hold only
// image names, so the caller keeps the textures alive through the returned references. A bad file
// is passed over without a message here; create() gives one.
TextureRefs ParticleSystem::preload(const std::vector<std::string>& plistFiles) {
    TextureRefs held;
    for (const std::string& f : plistFiles) {
        std::string why;
        if (std::shared_ptr<const Description> d = describe(f, &why); d && !d->image.empty())
            held.emplace_back(TextureCache::get().addImage(d->image));
    }
    return held;
}

void ParticleSystem::forgetDescriptions() { descriptions().byName.clear(); }

void ParticleSystem::stopSystem() { impl_->active = false; }

// The living particles go too, so the effect starts from nothing; a duration given by
// setDuration() stays.
void ParticleSystem::resetSystem() {
    if (!impl_->valid) return;
    impl_->active = true;
    impl_->elapsed = 0;
    impl_->emitCounter = 0;
    impl_->particles.clear();
}

bool ParticleSystem::isActive() const { return impl_->active; }
int ParticleSystem::particleCount() const { return int(impl_->particles.size()); }
float ParticleSystem::getDuration() const { return impl_->duration; }
void ParticleSystem::setDuration(float d) { impl_->duration = d < 0 ? -1.f : d; }
const std::string& ParticleSystem::file() const { return impl_->file; }
bool ParticleSystem::isValid() const { return impl_->valid; }

void ParticleSystem::draw(Renderer& renderer, const Affine& toPixels) {
    Impl& im = *impl_;
    if (im.particles.empty()) return;
    // Particles live in the parent's space (they stay where they were born when the
    // emitter moves): undo this node's own transform.
    Affine m = toPixels;
    Affine toParent;
    // origin already contains the emitter's position, so for a node at (100, 50) toPixels alone
    // would add that offset a second time. If the transform has no inverse, toPixels is used as it
    // is.
    if (nodeToParent().invert(&toParent)) m = toParent.then(toPixels);
    const bool premultiplied = im.blend == Blend::Premultiplied;
    const int quads = int(im.particles.size());
    detail::drawQuads(renderer, im.texture.get(), quads, im.blend, im.verts, [&](auto& put) {
        for (const Particle& pt : im.particles) {
            const float h = pt.size / 2;
            float s = 0, co = 1;
            if (pt.rotation != 0) {
                const float r = pt.rotation * kPi / 180.f;
                s = std::sin(r);
                co = std::cos(r);
            }
            // The centre and the half-axes of the turned square (clockwise, y up), in pixels.
            const Vec2 c = m.apply(pt.origin + pt.pos);
            const float ex = co * h, ey = -s * h;  // x axis of the particle
            const float fx = s * h, fy = co * h;   // its y axis
            const float exX = m.a * ex + m.c * ey, exY = m.b * ex + m.d * ey;
            const float fyX = m.a * fx + m.c * fy, fyY = m.b * fx + m.d * fy;
            uint8_t a = byte01(pt.color.a);
            uint8_t r = byte01(pt.color.r), g = byte01(pt.color.g), b = byte01(pt.color.b);
            if (premultiplied) {
                // The product is worked out as int, so it does not overflow a byte, and the
                // division rounds down: 200 at alpha 128 gives 100.
                r = uint8_t(r * a / 255);
                g = uint8_t(g * a / 255);
                b = uint8_t(b * a / 255);
            }
            // kx and ky choose a corner in half-sizes along the particle's own axes. Corners go
            // upper left, upper right, lower left, lower right; v grows downwards, so the upper
            // two take 0.
            auto vert = [&](float kx, float ky, float u, float v) {
                return Vertex{c.x + kx * exX + ky * fyX, c.y + kx * exY + ky * fyY, u, v, r, g, b, a};
            };
            put(vert(-1, 1, 0, 0), vert(1, 1, 1, 0), vert(-1, -1, 0, 1), vert(1, -1, 1, 1));
        }
    });
}

// Gives updateEmitters() a way to the private impl_. The node's position at this moment becomes
// the origin of the particles born in this step.
struct EmitterAccess {
    static void update(ParticleSystem& ps, float dt) { ps.impl_->update(dt, ps.getPosition()); }
};

namespace detail {
void updateEmitters(float dt) {
    // Updating runs no game code, so no emitter comes or goes during the loop.
    for (ParticleSystem* ps : emitters())
        if (ps->isRunning()) EmitterAccess::update(*ps, dt);
}
}  // namespace detail

}  // namespace eng
