// Generated assets: every name the game needs is there, every file decodes with the
// decoders the game uses (SDL2_image, SDL2_mixer, pugixml), and the held tools are big
// enough to reach their targets within the drag limits.
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CarePhase.h"
#include "Navigation.h"
#include "support/screen_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Holds the generated asset folder to its own manifest, to the list of required names, to the
// names quoted in the game's sources and to the tool tables the game prints. Manifest() is parsed
// once and shared: tests walk its map, pick entries by kind or role and decode the matching files
// from disk. The sound tests also share one mixer, opened for the whole suite, because Decode
// interprets samples in the format that device was opened with. The reach and tray tests take
// their numbers from JSON that ToolGeometry() gets by running the game once, and must check that
// it is an object before indexing it.
const fs::path kAssets = MIVOLUNE_ASSET_DIR;
const fs::path kSource = MIVOLUNE_SOURCE_DIR;

struct Entry {
  std::string kind;
  int width = 0, height = 0;  // points
  int scale = 0;              // pixels per point
  double duration = 0;
  bool loop = false;
  std::string role;
};

// Parsed on the first call and kept for the rest of the process. A file that can't be opened gives
// an empty map; malformed JSON, or an asset without a kind or name, throws instead. A name listed
// twice keeps its last entry.
const std::map<std::string, Entry>& Manifest() {
  static const std::map<std::string, Entry> entries = [] {
    std::map<std::string, Entry> m;
    std::ifstream in(kAssets / "manifest.json");
    if (!in) return m;
    json j = json::parse(in);
    for (const auto& a : j.at("assets")) {
      Entry e;
      e.kind = a.at("kind").get<std::string>();
      // Absent fields become zero, false or empty rather than an error, so a test has to select by
      // kind or role before it relies on a size or duration.
      e.width = a.value("width", 0);
      e.height = a.value("height", 0);
      e.scale = a.value("scale", 0);
      e.duration = a.value("duration", 0.0);
      e.loop = a.value("loop", false);
      e.role = a.value("role", "");
      m[a.at("name").get<std::string>()] = e;
    }
    return m;
  }();
  return entries;
}

// Reads one name per line, skipping blank lines and those starting with #. Spaces are kept, as
// asset names contain them, so a trailing space would count as part of the name. An unreadable
// file gives an empty list.
std::vector<std::string> RequiredNames() {
  std::vector<std::string> names;
  std::ifstream in(kSource / "assets" / "required.txt");
  for (std::string line; std::getline(in, line);) {
    // getline removes only the newline; with CRLF endings the carriage return would stay on every
    // name and none would match the manifest.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

// String literals in the game's code that name an asset file.
std::set<std::string> NamesInGameCode() {
  std::set<std::string> names;
  // Group 1 is the text between the quotes, which must end in one of the extensions right before
  // the closing quote: "a.png" matches, "a.png.bak" doesn't. Escapes are kept as written, not
  // decoded.
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*\.(?:png|jpe?g|mp3|plist))")re");
  const fs::path classes = kSource / "Classes";
  if (!fs::exists(classes)) return names;
  // Only the top level of the folder is read, not its subfolders. The raw text is searched, so a
  // name quoted inside a comment counts too.
  for (const auto& f : fs::directory_iterator(classes)) {
    const std::string ext = f.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(f.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      names.insert((*it)[1].str());
    }
  }
  return names;
}

// A format such as "blips_%d.png" is satisfied by any number the manifest has.
bool InManifest(const std::string& name) {
  const auto& m = Manifest();
  const auto pos = name.find("%d");
  if (pos == std::string::npos) return m.count(name) > 0;
  // Tries 0 to 30 in place of the first %d and stops at the first hit: "blips_%d.png" is looked up
  // as "blips_0.png", then "blips_1.png" and so on. Gaps in a series go unnoticed, and one that
  // starts above 30 counts as absent.
  for (int n = 0; n <= 30; ++n) {
    std::string s = name;
    s.replace(pos, 2, std::to_string(n));
    if (m.count(s)) return true;
  }
  return false;
}

class AssetsTest : public ::testing::Test {
 protected:
  // Also runs before each SoundsTest, which derives from this class. A fatal failure here skips
  // the test body, so no test goes on with an empty manifest.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kAssets / "manifest.json"))
        << "no manifest in " << kAssets << ": build the mivolune_assets target first";
  }
};

TEST_F(AssetsTest, ManifestHasEveryRequiredFile) {
  const auto required = RequiredNames();
  // Without this an empty list would pass, as the loop below would have nothing to check.
  ASSERT_GT(required.size(), 300u) << "assets/required.txt looks truncated";
  std::vector<std::string> missing;
  for (const auto& n : required) {
    if (!Manifest().count(n) || !fs::exists(kAssets / n)) missing.push_back(n);
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(AssetsTest, ManifestHasEveryNameQuotedInGameCode) {
  std::vector<std::string> missing;
  for (const auto& n : NamesInGameCode()) {
    // InManifest can fill in only a plain %d, so a name with some other format and no %d can't be
    // looked up.
    if (n.find('%') != std::string::npos && n.find("%d") == std::string::npos) continue;  // other formats
    if (!InManifest(n)) missing.push_back(n);
  }
  std::string list;
  for (const auto& n : missing) list += " \"" + n + "\"";
  EXPECT_TRUE(missing.empty()) << "named in Classes/ but not generated:" << list;
}

TEST_F(AssetsTest, ImagesDecodeAtTheirManifestSize) {
  int checked = 0;
  for (const auto& [name, e] : Manifest()) {
    if (e.kind != "image") continue;
    SDL_Surface* s = IMG_Load((kAssets / name).c_str());
    // Must be fatal, since the lines below dereference the surface.
    ASSERT_NE(s, nullptr) << name << ": " << IMG_GetError();
    EXPECT_EQ(e.scale, 2) << name << " is not drawn at two pixels per point";
    // The manifest counts points and the surface pixels: an entry of 100 x 50 at scale 2 has to
    // decode to 200 x 100.
    EXPECT_EQ(s->w, e.width * e.scale) << name;
    EXPECT_EQ(s->h, e.height * e.scale) << name;
    SDL_FreeSurface(s);
    ++checked;
  }
  EXPECT_GT(checked, 300);
}

// Decoded sound: mono floats at the mixer's rate.
struct Pcm {
  std::vector<float> samples;
  int rate = 0;
};

class SoundsTest : public AssetsTest {
 protected:
  // The dummy driver needs no sound hardware, and its hint must be set before SDL_InitSubSystem,
  // which chooses the driver. The device has to be open before any Decode, because Mix_LoadWAV
  // converts each file to the device's format.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  // Closes in the reverse order of SetUpTestSuite: device, decoders, then the SDL subsystem.
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Loads a whole file through the mixer and copies it out as floats. On failure it returns false
  // and leaves `out` as it was.
  static bool Decode(const std::string& name, Pcm& out) {
    Mix_Chunk* c = Mix_LoadWAV((kAssets / name).c_str());
    if (!c) return false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // Relies on SetUpTestSuite opening the device as AUDIO_S16SYS; another format there needs
    // another cast and divisor here.
    const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
    // alen is in bytes: 88200 bytes of mono 16-bit sound are 44100 frames, one second at 44100 Hz.
    // With more channels, only the first of each frame is kept.
    const size_t n = c->alen / sizeof(int16_t) / channels;
    out.rate = freq;
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) out.samples[i] = p[i * channels] / 32768.0f;
    Mix_FreeChunk(c);
    return true;
  }
};

TEST_F(SoundsTest, EverySoundDecodesToItsLengthWithoutClipping) {
  for (const auto& [name, e] : Manifest()) {
    if (e.kind != "sound") continue;
    Pcm pcm;
    ASSERT_TRUE(Decode(name, pcm)) << name << ": " << Mix_GetError();
    const double seconds = double(pcm.samples.size()) / pcm.rate;
    // MP3 frames pad the end a little; a truncated or empty file is far off
    EXPECT_NEAR(seconds, e.duration, 0.12) << name;
    float peak = 0;
    for (float v : pcm.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.8913f) << name << " peaks above -1 dBFS";  // 10^(-1/20)
    // 0.02 is about 655 of 32768 steps, or -34 dBFS. This catches a file of the right length with
    // nothing audible in it.
    EXPECT_GT(peak, 0.02f) << name << " is silent";
  }
}

TEST_F(SoundsTest, LoopingClipsJoinWithoutAClick) {
  // Named here rather than picked by the loop flag, so a clip that loses its flag fails below
  // instead of dropping out of the test.
  const std::vector<std::string> loops = {"heart beat machine.mp3", "1.Baby Cry_1.mp3", "11.Clock.mp3",
                                          "9.ECG Beep.mp3", "5.Temerature Reading In progress.mp3",
                                          "8.Glucos Bottle Draining_2.mp3", "7.Sonography machine Running.mp3",
                                          "MAIN SCREEN.mp3"};
  for (const auto& name : loops) {
    ASSERT_TRUE(Manifest().count(name)) << name;
    EXPECT_TRUE(Manifest().at(name).loop) << name << " is not marked as a loop";
    Pcm pcm;
    ASSERT_TRUE(Decode(name, pcm)) << name;
    // The edge loop reads 64 samples from each end; in a clip shorter than that, size() - 1 - i
    // would wrap round to a huge index.
    ASSERT_GT(pcm.samples.size(), 2000u) << name;
    // the wrap from the last sample to the first must be as smooth as the sound itself
    const float wrap = std::fabs(pcm.samples.back() - pcm.samples.front());
    EXPECT_LT(wrap, 0.03f) << name << " jumps by " << wrap << " where it loops";
    float edge = 0;
    // 64 samples are about 1.5 ms at 44100 Hz. The wrap check alone would pass a clip that starts
    // and ends at 0.5; this one wouldn't.
    for (size_t i = 0; i < 64; ++i) {
      edge = std::max({edge, std::fabs(pcm.samples[i]), std::fabs(pcm.samples[pcm.samples.size() - 1 - i])});
    }
    EXPECT_LT(edge, 0.05f) << name << " does not start and end near silence";
  }
}

// Root mean square on the samples' own scale: 0.5 and -0.5 give 0.5. The divisor is at least 1, so
// an empty clip gives 0 instead of a division by zero.
double Rms(const Pcm& p) {
  double s = 0;
  for (float v : p.samples) s += double(v) * v;
  return std::sqrt(s / std::max<size_t>(1, p.samples.size()));
}

TEST_F(SoundsTest, VoiceLinesAreLouderThanAmbience) {
  // Samples lie within -1 to 1, so no RMS is above 1 or below 0, and these starting values give
  // way to real clips. The names stay empty if no clip took their place, which the asserts after
  // the loop catch.
  double quietest_voice = 1, loudest_ambience = 0;
  std::string qv, la;
  for (const auto& [name, e] : Manifest()) {
    if (e.role != "voice" && e.role != "ambience") continue;
    Pcm pcm;
    ASSERT_TRUE(Decode(name, pcm)) << name;
    const double r = Rms(pcm);
    if (e.role == "voice" && r < quietest_voice) quietest_voice = r, qv = name;
    if (e.role == "ambience" && r > loudest_ambience) loudest_ambience = r, la = name;
  }
  ASSERT_FALSE(qv.empty());
  ASSERT_FALSE(la.empty());
  // A factor of 1.5 in RMS is about 3.5 dB: ambience at 0.08 needs every voice line above 0.12.
  EXPECT_GT(quietest_voice, 1.5 * loudest_ambience) << "quietest voice \"" << qv << "\" rms " << quietest_voice
                                                    << " vs loudest ambience \"" << la << "\" rms "
                                                    << loudest_ambience;
}

TEST_F(AssetsTest, ParticleDescriptionsParseAndNameTheirTexture) {
  const std::vector<std::string> needed = {"maxParticles", "duration", "emitterType", "particleLifespan",
                                           "speed", "angle", "gravityx", "gravityy", "startParticleSize",
                                           "finishParticleSize", "startColorAlpha", "finishColorAlpha",
                                           "textureFileName", "blendFuncSource", "blendFuncDestination"};
  int checked = 0;
  for (const auto& [name, e] : Manifest()) {
    if (e.kind != "plist") continue;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / name).c_str())) << name;
    std::map<std::string, pugi::xml_node> values;
    // A plist dictionary is a flat run of siblings in which each key is followed by its value, so
    // the next sibling of a key is its value and the next sibling named "key" starts the following
    // pair.
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key")) {
      values[k.text().get()] = k.next_sibling();
    }
    for (const auto& key : needed) EXPECT_TRUE(values.count(key)) << name << " lacks " << key;
    ASSERT_TRUE(values.count("textureFileName")) << name;
    const std::string tex = values["textureFileName"].text().get();
    // count() comes first because at() throws for a name the manifest doesn't have.
    EXPECT_TRUE(Manifest().count(tex) && Manifest().at(tex).kind == "image") << name << " names " << tex;
    EXPECT_GT(values["maxParticles"].text().as_int(), 0) << name;
    EXPECT_GT(values["particleLifespan"].text().as_double(), 0) << name;
    ++checked;
  }
  // An exact count, so adding or dropping a particle description means changing this number.
  EXPECT_EQ(checked, 12);
}

// ---- reach: each phase's scene built here, its tools as the rows made them, with the
// art's sizes and working points (reach.json). The finger goes where it puts the held
// sprite's working part on the target; the frame itself places the tool there and makes
// the hit test ----

const json& ArtReach() {
  static const json reach = [] {
    std::ifstream in(kAssets / "reach.json");
    return in ? json::parse(in, nullptr, false) : json();
  }();
  return reach;
}

using eng::Rect;
using eng::Sprite;
using eng::Vec2;

class Reach : public ScreenFixture {
 protected:
  // Care phase n (1 to 4) as made, at rest on the default display.
  CarePhase* makePhase(int n) {
    resetWorld();
    scene_ = eng::RefPtr<eng::Scene>(navigation::carePhase(n));
    for (eng::Node* child : scene_->getChildren())
      if (auto* phase = dynamic_cast<CarePhase*>(child)) return phase;
    return nullptr;
  }
  void TearDown() override {
    scene_ = eng::RefPtr<eng::Scene>();
    ScreenFixture::TearDown();
  }
  eng::RefPtr<eng::Scene> scene_;

  // The finger that puts `s`'s working part (reach.json; its centre if it has none) on
  // the target's corner when `s` sits at finger + grip, unless the art names the finger.
  static Vec2 fingerFor(const Sprite* s, const Target& target, Vec2 grip) {
    const json& art = ArtReach();
    const std::string image = s->getFile();
    if (art["finger"].contains(image)) return Vec2(art["finger"][image][0], art["finger"][image][1]);
    Vec2 working(0, 0);
    if (art["working"].contains(image))
      working = Vec2(art["working"][image][0].get<float>() * s->getScaleX(),
                     art["working"][image][1].get<float>() * s->getScaleY());
    const Rect t = target.rect();
    return Vec2(t.origin.x, t.origin.y) - grip - working;
  }
  static bool onWindow(Vec2 f) { return f.x >= 0 && f.x <= 768 && f.y >= 0 && f.y <= 1024; }
};

TEST_F(Reach, EveryToolReachesEachOfItsTargetsByANaturalDrag) {
  ASSERT_TRUE(ArtReach().is_object()) << "no reach.json beside the manifest";
  int checked = 0;
  for (int n = 1; n <= 4; ++n) {
    CarePhase* phase = makePhase(n);
    ASSERT_NE(phase, nullptr) << "phase " << n;
    for (const CareTool& t : phase->toolList()) {
      SCOPED_TRACE("phase " + std::to_string(n) + ", tool " + std::to_string(t.number) + ", " + t.inUse()->getName());
      ASSERT_TRUE(ArtReach()["working"].contains(t.inUse()->getFile())) << "reach.py has no working point for it";
      // Held as a drag holds it (its drag look), then placed by the frame at the finger.
      t.drag_look.applyTo(t.inUse());
      const Vec2 finger = fingerFor(t.inUse(), t.target, t.grip.resolve());
      // The range limits the finger, or the sprite shown in the held ones' place.
      const Vec2 limited = t.shown ? finger + t.shown_grip.resolve() : finger;
      EXPECT_LE(limited.x, t.range.x()) << "x " << limited.x << " drops or cancels the tool";
      EXPECT_LE(limited.y, t.range.y()) << "y " << limited.y << " drops or cancels the tool";
      EXPECT_TRUE(onWindow(finger)) << "finger (" << finger.x << ", " << finger.y << ") off the window";
      phase->touch_point = finger;
      phase->followFinger(t);
      EXPECT_TRUE(phase->onTarget(t)) << "at finger (" << finger.x << ", " << finger.y << ") the held box "
                                      << t.inUse()->getBoundingBox().origin.x << ", "
                                      << t.inUse()->getBoundingBox().origin.y << " misses the target ("
                                      << t.target.x << ", " << t.target.y << ")";
      ++checked;
      for (size_t k = 0; k < t.extra_targets.size(); ++k) {
        // Carried there unshifted, at the size it is shown at.
        Sprite* by = t.extra_by[k];
        CarePhase::show(by);
        const Vec2 f = fingerFor(by, t.extra_targets[k].target, Vec2(0, 0));
        EXPECT_TRUE(onWindow(f)) << by->getName() << ": finger (" << f.x << ", " << f.y << ") off the window";
        by->setPosition(f);
        EXPECT_TRUE(phase->onExtraTarget(t, k)) << by->getName() << " at finger (" << f.x << ", " << f.y
                                                << ") misses extra target " << k;
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 21) << "twenty tools and the right eye";
}

// The art draws every tray's cards in one row for the places and scales it was told; a
// tool the game puts elsewhere, or scales otherwise, would stand off the row.
TEST_F(Reach, TrayCardsAreDrawnForTheGamesPlaces) {
  const json& art = ArtReach();
  ASSERT_TRUE(art.is_object() && art.contains("trays")) << "reach.json has no tray rows";
  const json& places = art["trays"]["places"];
  const json& slots = art["trays"]["slots"];
  for (int n = 1; n <= 4; ++n) {
    CarePhase* phase = makePhase(n);
    ASSERT_NE(phase, nullptr) << "phase " << n;
    const std::string p = std::to_string(n);
    for (const CareTool& tool : phase->toolList()) {
      const Sprite* t = tool.ready;
      const std::string image = t->getFile();
      SCOPED_TRACE("phase " + p + ", " + image);
      if (places.contains(image)) {
        const json& at = places[image];
        EXPECT_NEAR(at[0].get<double>(), t->getPositionX(), 0.01);
        EXPECT_NEAR(at[1].get<double>(), t->getPositionY(), 0.01);
        EXPECT_NEAR(at[2].get<double>(), t->getScaleX(), 0.001);
        EXPECT_NEAR(at[3].get<double>(), t->getScaleY(), 0.001);
        continue;
      }
      // no card of its own: the tray draws one at its x
      bool slotted = false;
      if (slots.contains(p))
        for (const json& x : slots[p]) slotted = slotted || std::abs(x.get<double>() - t->getPositionX()) < 0.01;
      EXPECT_TRUE(slotted) << "neither a card of its own nor one on the tray at x " << t->getPositionX();
    }
  }
}

// Tray tools at rest: big targets that never overlap, since one touch runs every tool's
// pick-up test.
TEST_F(Reach, TrayToolsAreBigSeparateTargets) {
  for (int n = 1; n <= 4; ++n) {
    CarePhase* phase = makePhase(n);
    ASSERT_NE(phase, nullptr) << "phase " << n;
    const std::vector<CareTool>& tools = phase->toolList();
    for (size_t i = 0; i < tools.size(); ++i) {
      const Sprite* t = tools[i].ready;
      const Rect box = t->getBoundingBox();
      EXPECT_GE(std::min(box.size.width, box.size.height), 88)
          << "phase " << n << ": " << t->getFile() << " is " << box.size.width << " x " << box.size.height;
      if (i + 1 == tools.size()) continue;
      // A tray sprite that pulses grows by its pulse; its neighbour must still be clear.
      const Sprite* next = tools[i + 1].ready;
      const float right = t->getPositionX() + box.size.width * tools[i].tray_pulse / 2;
      const float left = next->getPositionX() - next->getBoundingBox().size.width * tools[i + 1].tray_pulse / 2;
      EXPECT_LT(right, left) << "phase " << n << ": " << t->getFile() << " overlaps " << next->getFile();
    }
  }
}

}  // namespace
