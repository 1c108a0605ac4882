// Asset reading: which names may be read, the folder source, and a source of our own
// plugged in the way an Android build plugs in the APK's asset manager.
#include <fstream>
#include <iterator>
#include <map>

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Copies by length through iterators, so zero bytes inside the text are kept, and a negative char
// wraps to its unsigned byte value. The raw PNG contents used further down rely on both.
std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(AssetNames, OnlyNamesInsideTheRootAreAccepted) {
    const struct {
        // A std::string rather than a char pointer, because the last row holds a zero byte: its
        // length of 13 is 5 for "a.png", 1 for the zero and 7 for "../../x". As a C string it
        // would end after "a.png" and look like the first, accepted row.
        std::string name;
        bool ok;
    } cases[] = {
        {"a.png", true},
        {"particles/star.png", true},
        {"..a.png", true},
        {"a..png", true},
        {"dir/..hidden/x.png", true},
        {"./a.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../a.png", false},
        {"dir/../../a.png", false},
        {"dir/..", false},
        {"dir/../a.png", false},
        {std::string("a.png\0../../x", 13), false},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each row starts with no reason. One left over from a
        // refused row would make the next accepted row fail the check that its reason is empty.
        std::string why;
        EXPECT_EQ(c.ok, eng::assets::checkName(c.name, &why)) << '"' << c.name << "\" " << why;
        EXPECT_EQ(c.ok, why.empty()) << '"' << c.name << "\" says why only when refused";
    }
}

class Assets : public EngineTest {
protected:
    // The asset root is a subfolder of dir_, not dir_ itself. The png() and file() helpers write
    // relative to dir_, so a test can put a file inside the root with a "root/" prefix, or just
    // outside it without one.
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(dir_ / "root" / "sub");
        eng::assets::setFolder((dir_ / "root").string());
    }
    void TearDown() override {
        // The source is state shared by the whole process, so one plugged in by a test is dropped
        // here and doesn't serve the next test.
        eng::assets::setSource(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(Assets, FolderSourceReadsWholeRegularFilesOnly) {
    // Seven bytes with a zero in the middle: a reader that treated the content as a C string would
    // return the three bytes of "one" and fail the comparison below.
    file("root/sub/data.bin", std::string("one\0two", 7));
    std::vector<unsigned char> bytes;
    std::string why;
    ASSERT_TRUE(eng::assets::read("sub/data.bin", &bytes, &why)) << why;
    EXPECT_EQ(bytes, bytesOf(std::string("one\0two", 7)));
    EXPECT_TRUE(eng::assets::exists("sub/data.bin"));

    EXPECT_FALSE(eng::assets::read("sub", &bytes, &why)) << "a folder is no asset";
    EXPECT_EQ(why, "not a regular file (a directory)");
    EXPECT_FALSE(eng::assets::exists("sub"));
    EXPECT_FALSE(eng::assets::read("nothing.bin", &bytes, &why));
    EXPECT_EQ(why, "no such file");
    // The vector held seven bytes after the successful read, so finding it empty here shows that a
    // failed read clears the output instead of leaving the earlier content in it.
    EXPECT_TRUE(bytes.empty());
}

// Files that exist just outside the root are never reached, whoever asks for them.
TEST_F(Assets, NamesLeavingTheRootReachNothing) {
    png("secret.png", 16, 16);
    file("secret.plist", "<plist><dict><key>maxParticles</key><real>10</real></dict></plist>");
    file("secret.wav", "RIFF");
    // Two spellings of one existing file, relative and absolute. Since the file is there, a
    // placeholder can't be put down to a missing file; it has to come from the refusal of the
    // name.
    for (const std::string& name : {std::string("../secret.png"), (dir_ / "secret.png").string()}) {
        eng::Sprite* s = eng::Sprite::create(name);
        EXPECT_TRUE(s->getTexture()->isPlaceholder()) << name;
    }
    EXPECT_EQ(countLog("texture: a '..' part would leave the asset folder '../secret.png'"), 1);
    EXPECT_EQ(countLog("texture: an absolute path"), 1);

    // The name goes down into "sub", back up to the root with the first "..", and out to dir_ with
    // the second, where secret.plist does exist. Starting with a real subfolder doesn't get it
    // through.
    eng::ParticleSystem* ps = eng::ParticleSystem::create("sub/../../secret.plist");
    EXPECT_FALSE(ps->isActive()) << "an emitter that emits nothing";
    EXPECT_EQ(countLog("particles: cannot read 'sub/../../secret.plist' (a '..' part"), 1);

    EXPECT_LT(eng::Audio::get().playEffect("../secret.wav"), 0);
    EXPECT_EQ(countLog("audio: missing sound '../secret.wav'"), 1);
}

// Everything the engine loads comes through the one source: a source of our own serves
// an image, a particle description with its texture, and a sound.
class MemoryAssets : public eng::AssetSource {
public:
    std::map<std::string, std::vector<unsigned char>> files;
    std::vector<std::string> reads;
    std::map<std::string, int> looks;  // exists() calls by name
    // Notes the name before looking it up, so a miss shows in reads too. On a hit the bytes are
    // copied and the map can serve the name again; on a miss the caller's vector is left as it
    // was.
    bool read(const std::string& name, std::vector<unsigned char>* bytes, std::string* why) override {
        reads.push_back(name);
        auto it = files.find(name);
        if (it == files.end()) {
            *why = "not in memory";
            return false;
        }
        *bytes = it->second;
        return true;
    }
    bool exists(const std::string& name) override {
        ++looks[name];
        return files.count(name) != 0;
    }
    // The engine puts this text in brackets in its log lines, which lets the tests below tell from
    // "memory:gone.png" that this source was the one asked.
    std::string describe(const std::string& name) const override { return "memory:" + name; }
};

TEST_F(Assets, APluggedInSourceServesImagesParticlesAndSounds) {
    png("red.png", 12, 6);
    std::ifstream in(dir_ / "red.png", std::ios::binary);
    // The extra brackets round the first iterator keep the line from being parsed as the
    // declaration of a function.
    const std::string pngBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto source = std::make_unique<MemoryAssets>();
    // Ownership moves to the engine with setSource, so this plain pointer is how the test still
    // reaches the maps. It may be used while that source stays plugged in.
    MemoryAssets* mem = source.get();
    mem->files["pics/red.png"] = bytesOf(pngBytes);
    // The texture is named "red.png", but the map holds it as "pics/red.png": the name has to be
    // taken relative to the description's own folder.
    mem->files["pics/fire.plist"] = bytesOf(
        "<plist><dict><key>maxParticles</key><real>5</real><key>duration</key><real>-1</real>"
        "<key>particleLifespan</key><real>1</real><key>textureFileName</key><string>red.png</string>"
        "</dict></plist>");
    mem->files["beep.wav"] = bytesOf("RIFF");
    eng::assets::setSource(std::move(source));

    eng::Sprite* s = eng::Sprite::create("pics/red.png");
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
    EXPECT_EQ(s->getContentSize(), eng::Size(12, 6));

    eng::ParticleSystem* ps = eng::ParticleSystem::create("pics/fire.plist");
    ASSERT_TRUE(ps->isActive()) << "the description was read";
    EXPECT_EQ(eng::TextureCache::get().addImage("pics/red.png"), s->getTexture())
        << "its texture was found beside it";

    EXPECT_GE(eng::Audio::get().playEffect("beep.wav"), 0);
    EXPECT_LT(eng::Audio::get().playEffect("gone.wav"), 0);
    EXPECT_EQ(countLog("audio: missing sound 'gone.wav' (memory:gone.wav"), 1);

    eng::Sprite::create("gone.png");
    EXPECT_EQ(countLog("texture: not in memory 'gone.png' (memory:gone.png)"), 1);

    // Both names point at content the map holds under another spelling. They must be turned down
    // before the source is read, which the loop checks over the names recorded during the whole
    // test.
    eng::Sprite::create("../pics/red.png");
    eng::Audio::get().playEffect("/beep.wav");
    for (const std::string& name : mem->reads) {
        std::string why;
        EXPECT_TRUE(eng::assets::checkName(name, &why)) << "a refused name reached the source: " << name;
    }
}

// A sound is looked for in the source the first time it plays, not on every play; one
// that was missing is looked for again, and a new source is asked afresh.
TEST_F(Assets, ASoundFoundOnceIsNotLookedForAgain) {
    auto source = std::make_unique<MemoryAssets>();
    MemoryAssets* mem = source.get();
    mem->files["beep.wav"] = bytesOf("RIFF");
    eng::assets::setSource(std::move(source));
    eng::Audio& audio = eng::Audio::get();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(audio.playEffect("beep.wav"), 0);
        EXPECT_LT(audio.playEffect("late.wav"), 0);
    }
    // Three rounds asked for each sound. The one that was found cost a single look, while the
    // missing one cost three, because a miss isn't remembered.
    EXPECT_EQ(mem->looks["beep.wav"], 1);
    EXPECT_EQ(mem->looks["late.wav"], 3);
    mem->files["late.wav"] = bytesOf("RIFF");
    EXPECT_GE(audio.playEffect("late.wav"), 0) << "a sound added later plays";

    // The new source starts with no files and no counts. One look for "beep.wav" shows that the
    // earlier find was forgotten along with the old source; mem may dangle from here on, so the
    // checks use other.
    auto next = std::make_unique<MemoryAssets>();
    MemoryAssets* other = next.get();
    eng::assets::setSource(std::move(next));
    EXPECT_LT(audio.playEffect("beep.wav"), 0) << "the new source has no such sound";
    EXPECT_EQ(other->looks["beep.wav"], 1);
}

}  // namespace
}  // namespace enginetest
