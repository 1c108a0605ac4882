// Emitters from particle-editor property lists, here written by Python's plistlib.
#include <sys/stat.h>

#include <cmath>

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Drives particle emitters through the director's loop and checks how they read their
// descriptions, what they draw and where they are capped. Tests put property lists into the
// temporary asset directory, through Python or as raw text, create an emitter from one and add it
// to a running scene; then they step frames and count live particles or inspect the recorded
// triangles. The director only points to the recorder, a fixture member, so tests that install it
// detach it at the end, and the base TearDown does so too.
class Particles : public EngineTest {
protected:
    // Writes `dict` (a Python literal) as an XML plist with plistlib.
    std::string plist(const std::string& name, const std::string& dict) {
        std::string path = (dir_ / name).string();
        // The literal sits inside a single-quoted shell argument, so it cannot hold a single
        // quote; keys and strings use double quotes, and truth values are Python's True and False.
        // The path goes in as an argument, not as Python code.
        std::string cmd = "python3 -c 'import plistlib, sys; open(sys.argv[1], \"wb\").write(plistlib.dumps(" +
                          dict + "))' '" + path + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return name;
    }
    RecordingRenderer rec;
};

TEST_F(Particles, ADescriptionIsReadOnceAndPreloadingReadsItAndItsImageAhead) {
    png("dot.png", 4, 4);
    const std::string f = plist("once.plist", R"({"maxParticles": 3, "particleLifespan": 1.0,
        "textureFileName": "dot.png"})");
    eng::TextureCache& cache = eng::TextureCache::get();
    const int loads = cache.loadCount();
    // The result is held to the end of the test, so the decoded image stays referenced while the
    // emitters are made.
    const eng::TextureRefs held = eng::ParticleSystem::preload({f, "nowhere.plist"});
    EXPECT_EQ(cache.loadCount() - loads, 1) << "the image is decoded with its description";
    EXPECT_EQ(countLog("nowhere"), 0) << "a description that cannot be read is reported by its emitters";

    // Same name, new contents: only an emitter working from the first read can still stop at 3.
    plist("once.plist", R"({"maxParticles": 7, "particleLifespan": 1.0, "textureFileName": "dot.png"})");
    eng::Scene* scene = runScene();
    auto most = [](eng::ParticleSystem* ps) {  // the most particles alive at once over 2 s
        int n = 0;
        // The step sits in the loop header, so the count is read before each frame. The peak is
        // kept because births and deaths need not fall on the same frame, and a single reading
        // could miss the full number.
        for (int i = 0; i < 120; ++i, step()) n = std::max(n, ps->particleCount());
        return n;
    };
    eng::ParticleSystem* early = eng::ParticleSystem::create(f);
    scene->addChild(early);
    EXPECT_EQ(cache.loadCount() - loads, 1) << "nothing decoded when the emitter is made";
    EXPECT_EQ(most(early), 3) << "the file as first read, not as changed since";

    eng::ParticleSystem::forgetDescriptions();
    eng::ParticleSystem* late = eng::ParticleSystem::create(f);
    scene->addChild(late);
    EXPECT_EQ(most(late), 7) << "read again once forgotten";
    EXPECT_FALSE(eng::ParticleSystem::create("nowhere.plist")->isValid());
    EXPECT_EQ(countLog("nowhere"), 1);
}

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
    // 15 frames are 0.25 s; at 40 particles per 1 s of life about 10 are out by then.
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
    // 95 frames in all, about 1.58 s: the last particles, born by 0.5 s with a life of 1 s, are
    // gone.
    step(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene) << "a finished emitter stays in the tree";
    // The recorder clears its calls at the start of each frame, so this speaks for the last one
    // only.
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
    // With the identity view the vertices come out in design points without the y flip, so the
    // source can be used as (384, 512) below.
    rec.view = eng::Affine();  // design points
    eng::Director::get().setRenderer(&rec);
    // Largest and smallest radius are both 100, so particles turn without moving in or out and the
    // distance stays fixed at whatever age.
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
        // Cleared per case, so the count below is exactly this description's one line; 30 frames
        // in the scene must not add to it.
        eng::clearLog();
        eng::ParticleSystem* ps = eng::ParticleSystem::create(c.name);
        // A bad description still gives a node, not null, which can join the scene and simply
        // stays empty.
        ASSERT_NE(ps, nullptr) << c.what;
        EXPECT_FALSE(ps->isValid()) << c.what;
        scene->addChild(ps);
        step(30);
        EXPECT_EQ(ps->particleCount(), 0) << c.what;
        EXPECT_EQ(countLog(c.name), 1) << c.what;
    }
}


// What a description can ask for is bounded: a folder or a FIFO named like one is no
// description (pugixml once asked for 2^63 bytes reading a folder); at most 2000 particles
// live at once and at most 1000 are born a second; numbers far outside an int's range read
// as its nearest end.
TEST_F(Particles, DescriptionsThatAreNoFileOrAskTooMuchAreBounded) {
    fs::create_directory(dir_ / "folder.plist");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.plist").c_str(), 0600), 0);
    eng::Scene* scene = runScene();
    for (const char* name : {"folder.plist", "fifo.plist"}) {
        eng::clearLog();
        eng::ParticleSystem* ps = eng::ParticleSystem::create(name);
        EXPECT_FALSE(ps->isValid()) << name;
        EXPECT_EQ(countLog("not a regular file"), 1) << name;
    }

    const std::string many = plist("many.plist", R"({"maxParticles": 1e9, "particleLifespan": 3.0,
        "startParticleSize": 4.0, "startColorAlpha": 1.0})");
    eng::ParticleSystem* crowd = eng::ParticleSystem::create(many);
    ASSERT_TRUE(crowd->isValid());
    scene->addChild(crowd);
    // Even at 2000 / 3 s, about 667 births a second, the emitter is full after 3 s; 240 frames
    // give it 4.
    for (int i = 0; i < 240; ++i) {
        step(1);
        ASSERT_LE(crowd->particleCount(), 2000) << "no more than 2000 at once";
    }
    EXPECT_NEAR(crowd->particleCount(), 2000, 20);
    // Taken out of the scene, as are the next two, so that the last check of a single draw call
    // sees only its own emitter.
    crowd->removeFromParent();

    // 2000 living a second would be 2000 born a second.
    const std::string fast = plist("fast.plist", R"({"maxParticles": 2000, "particleLifespan": 1.0,
        "startParticleSize": 4.0, "startColorAlpha": 1.0})");
    eng::ParticleSystem* rush = eng::ParticleSystem::create(fast);
    ASSERT_TRUE(rush->isValid());
    scene->addChild(rush);
    // 60 frames are 1 s, as long as a particle lives, so hardly any have died and the count is
    // close to the births.
    step(60);
    EXPECT_NEAR(rush->particleCount(), 1000, 20) << "born at 1000 a second";
    rush->removeFromParent();

    // Meant as 100 000 particles a second-billionth: 16 or 17 a frame.
    const std::string brief = plist("brief.plist", R"({"maxParticles": 2000, "particleLifespan": 1e-30,
        "particleLifespanVariance": 1.0, "startParticleSize": 4.0, "startColorAlpha": 1.0})");
    eng::ParticleSystem* flash = eng::ParticleSystem::create(brief);
    ASSERT_TRUE(flash->isValid());
    scene->addChild(flash);
    // The variance lets some particles outlive the frame; with the bare lifespan they would be
    // gone at once. One frame at 1000 a second brings 1000 / 60 = 16.7 births, hence 17.
    step(1);
    EXPECT_LE(flash->particleCount(), 17);
    flash->removeFromParent();

    png("dot.png", 4, 4);
    const std::string odd = plist("odd.plist", R"({"maxParticles": 10, "particleLifespan": 1.0,
        "emitterType": 1e30, "blendFuncSource": 1e30, "blendFuncDestination": -1e30, "speed": 10.0,
        "startParticleSize": 4.0, "startColorAlpha": 1.0, "textureFileName": "dot.png"})");
    // As an emitter type 1e30 reads as the largest int, which is not 1, the value the ring above
    // uses, so it falls to gravity; blend factors that match no known pair fall to Alpha.
    eng::ParticleSystem* ps = eng::ParticleSystem::create(odd);
    ASSERT_TRUE(ps->isValid());
    scene->addChild(ps);
    eng::Director::get().setRenderer(&rec);
    step(30);
    EXPECT_GT(ps->particleCount(), 0) << "a gravity emitter";
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].blend, eng::Blend::Alpha);
    eng::Director::get().setRenderer(nullptr);
}

}  // namespace
}  // namespace enginetest
