// Emitters from particle-editor property lists, here written by Python's plistlib.
#include <cmath>

#include "engine_fixture.h"

namespace enginetest {
namespace {

class Particles : public EngineTest {
protected:
    // Writes `dict` (a Python literal) as an XML plist with plistlib.
    std::string plist(const std::string& name, const std::string& dict) {
        std::string path = (dir_ / name).string();
        std::string cmd = "python3 -c 'import plistlib, sys; open(sys.argv[1], \"wb\").write(plistlib.dumps(" +
                          dict + "))' '" + path + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return name;
    }
    RecordingRenderer rec;
};

TEST_F(Particles, GravityModeFromPlistlib) {
    png("spark.png", 8, 8);
    std::string f = plist("burst.plist", R"({
        "maxParticles": 40, "duration": 0.5, "emitterType": 0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "speed": 100.0, "speedVariance": 0, "angle": 90.0, "angleVariance": 10.0,
        "gravityx": 0.0, "gravityy": -50.0,
        "startColorRed": 1.0, "startColorGreen": 0.5, "startColorBlue": 0.0, "startColorAlpha": 1.0,
        "finishColorRed": 1.0, "finishColorGreen": 0.5, "finishColorBlue": 0.0, "finishColorAlpha": 0.0,
        "startParticleSize": 16.0, "finishParticleSize": -1.0,
        "sourcePositionx": 120.0, "sourcePositiony": 340, "sourcePositionVariancex": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 1,
        "textureFileName": "spark.png", "absolutePosition": True, "unused": False,
        "comment": "written by plistlib"})");
    eng::Scene* scene = runScene();
    eng::ParticleSystem* ps = eng::ParticleSystem::create(f);
    ASSERT_TRUE(ps->isValid()) << (eng::logLines().empty() ? "" : eng::logLines().back());
    EXPECT_EQ(ps->getPosition(), eng::Vec2(120, 340)) << "starts at the description's source";
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
    scene->addChild(ps);

    eng::Director::get().setRenderer(&rec);
    step(15);
    EXPECT_GT(ps->particleCount(), 5);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].texture->file(), "spark.png");
    EXPECT_EQ(rec.calls[0].blend, eng::Blend::Additive);
    EXPECT_EQ(rec.calls[0].v.size(), size_t(ps->particleCount()) * 6);
    // Launched upwards at about 100 points/s: after 0.25 s every particle is above the source
    // (the renderer's y runs down from 1024).
    for (auto& v : rec.calls[0].v) EXPECT_LT(v.y, 1024 - 340 + 8 + 0.5f);

    step(20);  // past 0.5 s: emission stopped, live particles finish
    EXPECT_FALSE(ps->isActive());
    int live = ps->particleCount();
    EXPECT_GT(live, 0);
    step(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene) << "a finished emitter stays in the tree";
    EXPECT_TRUE(rec.calls.empty());
    ps->resetSystem();
    step(10);
    EXPECT_GT(ps->particleCount(), 0);
    eng::Director::get().setRenderer(nullptr);
}

TEST_F(Particles, RadialModeCirclesItsSource) {
    std::string f = plist("ring.plist", R"({
        "maxParticles": 30, "duration": -1, "emitterType": 1, "particleLifespan": 2.0,
        "maxRadius": 100.0, "maxRadiusVariance": 0.0, "minRadius": 100, "rotatePerSecond": 90.0,
        "angle": 0.0, "angleVariance": 180.0, "startParticleSize": 4.0, "finishParticleSize": 4.0,
        "startColorAlpha": 1.0, "finishColorAlpha": 1.0,
        "sourcePositionx": 384.0, "sourcePositiony": 512.0})");
    eng::Scene* scene = runScene();
    eng::ParticleSystem* ps = eng::ParticleSystem::create(f);
    ASSERT_TRUE(ps->isValid());
    EXPECT_EQ(ps->getDuration(), -1);
    scene->addChild(ps);
    rec.view = eng::Affine();  // design points
    eng::Director::get().setRenderer(&rec);
    step(60);
    EXPECT_GT(ps->particleCount(), 10);
    ASSERT_EQ(rec.calls.size(), 1u);
    const auto& v = rec.calls[0].v;
    for (size_t i = 0; i < v.size(); i += 6) {
        // The quad's centre: halfway along its first triangle's long edge (top-left to bottom-right).
        float cx = (v[i].x + v[i + 5].x) / 2, cy = (v[i].y + v[i + 5].y) / 2;
        EXPECT_NEAR(std::hypot(cx - 384, cy - 512), 100, 0.05) << "particle " << i / 6;
    }
    EXPECT_TRUE(ps->isActive()) << "duration -1 emits forever";
    eng::Director::get().setRenderer(nullptr);
}

TEST_F(Particles, MalformedOrMissingDescriptionsEmitNothing) {
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"missing", "absent.plist"},
        {"truncated XML", file("cut.plist", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>5")},
        {"a number that is not", file("nan.plist", "<plist><dict><key>maxParticles</key><real>lots</real>"
                                                   "<key>particleLifespan</key><real>1</real></dict></plist>")},
        {"not a particle description", file("other.plist", "<plist><dict><key>a</key><true/></dict></plist>")},
        {"no dict", file("array.plist", "<plist><array><real>1</real></array></plist>")},
    };
    eng::Scene* scene = runScene();
    for (const Case& c : cases) {
        eng::clearLog();
        eng::ParticleSystem* ps = eng::ParticleSystem::create(c.name);
        ASSERT_NE(ps, nullptr) << c.what;
        EXPECT_FALSE(ps->isValid()) << c.what;
        scene->addChild(ps);
        step(30);
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        EXPECT_EQ(countLog(c.name), 1) << c.what;
    }
}

}  // namespace
}  // namespace enginetest
