// Generated assets: every name the game needs is there, every file decodes with the
// decoders the game uses (SDL2_image, SDL2_mixer, pugixml), and the held tools are big
// enough to reach their targets within the drag limits.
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

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kAssets = MIVOLUNE_ASSET_DIR;
const fs::path kSource = MIVOLUNE_SOURCE_DIR;

struct Entry {
  std::string kind;
  int width = 0, height = 0;
  double duration = 0;
  bool loop = false;
  std::string role;
};

const std::map<std::string, Entry>& Manifest() {
  static const std::map<std::string, Entry> entries = [] {
    std::map<std::string, Entry> m;
    std::ifstream in(kAssets / "manifest.json");
    if (!in) return m;
    json j = json::parse(in);
    for (const auto& a : j.at("assets")) {
      Entry e;
      e.kind = a.at("kind").get<std::string>();
      e.width = a.value("width", 0);
      e.height = a.value("height", 0);
      e.duration = a.value("duration", 0.0);
      e.loop = a.value("loop", false);
      e.role = a.value("role", "");
      m[a.at("name").get<std::string>()] = e;
    }
    return m;
  }();
  return entries;
}

std::vector<std::string> RequiredNames() {
  std::vector<std::string> names;
  std::ifstream in(kSource / "assets" / "required.txt");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  return names;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// String literals in the game's code that name an asset file.
std::set<std::string> NamesInGameCode() {
  std::set<std::string> names;
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*\.(?:png|jpe?g|mp3|plist))")re");
  const fs::path classes = kSource / "Classes";
  if (!fs::exists(classes)) return names;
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
  for (int n = 0; n <= 30; ++n) {
    std::string s = name;
    s.replace(pos, 2, std::to_string(n));
    if (m.count(s)) return true;
  }
  return false;
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kAssets / "manifest.json"))
        << "no manifest in " << kAssets << ": build the mivolune_assets target first";
  }
};

TEST_F(AssetsTest, ManifestHasEveryRequiredFile) {
  const auto required = RequiredNames();
  ASSERT_GT(required.size(), 300u) << "assets/required.txt looks truncated";
  std::vector<std::string> missing;
  for (const auto& n : required) {
    if (!Manifest().count(n) || !fs::exists(kAssets / n)) missing.push_back(n);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST_F(AssetsTest, ManifestHasEveryNameQuotedInGameCode) {
  std::vector<std::string> missing;
  for (const auto& n : NamesInGameCode()) {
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
    ASSERT_NE(s, nullptr) << name << ": " << IMG_GetError();
    EXPECT_EQ(s->w, e.width) << name;
    EXPECT_EQ(s->h, e.height) << name;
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
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static bool Decode(const std::string& name, Pcm& out) {
    Mix_Chunk* c = Mix_LoadWAV((kAssets / name).c_str());
    if (!c) return false;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const auto* p = reinterpret_cast<const int16_t*>(c->abuf);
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
    EXPECT_GT(peak, 0.02f) << name << " is silent";
  }
}

TEST_F(SoundsTest, LoopingClipsJoinWithoutAClick) {
  const std::vector<std::string> loops = {"heart beat machine.mp3", "1.Baby Cry_1.mp3", "11.Clock.mp3",
                                          "9.ECG Beep.mp3", "5.Temerature Reading In progress.mp3",
                                          "8.Glucos Bottle Draining_2.mp3", "7.Sonography machine Running.mp3",
                                          "MAIN SCREEN.mp3"};
  for (const auto& name : loops) {
    ASSERT_TRUE(Manifest().count(name)) << name;
    EXPECT_TRUE(Manifest().at(name).loop) << name << " is not marked as a loop";
    Pcm pcm;
    ASSERT_TRUE(Decode(name, pcm)) << name;
    ASSERT_GT(pcm.samples.size(), 2000u) << name;
    // the wrap from the last sample to the first must be as smooth as the sound itself
    const float wrap = std::fabs(pcm.samples.back() - pcm.samples.front());
    EXPECT_LT(wrap, 0.03f) << name << " jumps by " << wrap << " where it loops";
    float edge = 0;
    for (size_t i = 0; i < 64; ++i) {
      edge = std::max({edge, std::fabs(pcm.samples[i]), std::fabs(pcm.samples[pcm.samples.size() - 1 - i])});
    }
    EXPECT_LT(edge, 0.05f) << name << " does not start and end near silence";
  }
}

double Rms(const Pcm& p) {
  double s = 0;
  for (float v : p.samples) s += double(v) * v;
  return std::sqrt(s / std::max<size_t>(1, p.samples.size()));
}

TEST_F(SoundsTest, VoiceLinesAreLouderThanAmbience) {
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
    for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k; k = k.next_sibling("key")) {
      values[k.text().get()] = k.next_sibling();
    }
    for (const auto& key : needed) EXPECT_TRUE(values.count(key)) << name << " lacks " << key;
    ASSERT_TRUE(values.count("textureFileName")) << name;
    const std::string tex = values["textureFileName"].text().get();
    EXPECT_TRUE(Manifest().count(tex) && Manifest().at(tex).kind == "image") << name << " names " << tex;
    EXPECT_GT(values["maxParticles"].text().as_int(), 0) << name;
    EXPECT_GT(values["particleLifespan"].text().as_double(), 0) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 12);
}

// ---- reach: transcribed from the game's tool rules, independent of the generator ----

struct Rule {
  const char* image;
  double sx, sy;          // scale of the held sprite
  double ox, oy;          // sprite centre = finger + offset
  double tx, ty, tw, th;  // target rectangle, lower-left corner and size
  double xmax, ymax;      // drag limits of the finger (drop-out or cancel)
};

const double kNone = 1e9;

const Rule kRules[] = {
    {"phase_1_Stethoscope_use.png", 1, 1, -280, 0, 459, 470, 0.1, 0.1, 550, kNone},
    {"phase_1_Glass.png", 1, 1, 0, 0, 255, 310, 5, 5, kNone, kNone},
    {"phase_1_Cream_Bottle_use.png", 1, 1, 0, 0, 361, 398, 0.1, 0.1, kNone, kNone},
    {"phase_1_Bionuclear_use.png", 1, 1, -40, -100, 359, 315, 1, 1, kNone, 450},
    {"phase_1_Scanner_use.png", 1, 1, 100, -200, 519, 100, 1, 1, kNone, 600},
    {"phase_2_Body.png", 1, 1, 0, 0, 442, 435, 0.1, 0.1, kNone, kNone},
    {"phase_2_Wire.png", 1, 1, -200, 0, 361, 428, 0.1, 0.1, 479 - 1e-6, kNone},
    {"phase_2_Thermometert.png", 1, 1, 0, 0, 370, 823, 0.1, 0.1, kNone, kNone},
    // the needle tip, 220 below the finger, must still be under y 250
    {"phase_2_Needle_use.png", 1, 1, 0, 0, 600, 291, 0.1, 0.1, kNone, 470 - 1e-6},
    {"phase_2_Mask_use.png", 1, 1, 550, -100, 358, 730, 0.1, 0.1, kNone, kNone},
    {"phase_3_plucker_Bottom.png", 1, 1, 0, 0, 325, 405, 1, 1, kNone, kNone},
    {"phase_3_plucker2_Bottom.png", 1, 1, 0, 0, 495, 265, 1, 1, kNone, kNone},
    {"phase_3_ct_Top.png", 1, 1, 0, 0, 355, 318, 1, 1, kNone, kNone},
    {"phase_3_Band_Aid.png", 1, 1, 0, 0, 428, 415, 0.5, 0.5, kNone, kNone},
    {"phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png", 0.7, 0.7, 0, 0, 288, 702, 0.1, 0.1, kNone, kNone},
    {"phase_4_Glass.png", 1, 1, 0, 0, 493, 702, 0.1, 0.1, kNone, kNone},
    {"phase_4_Tissue.png", 1.35, 1.35, 0, 0, 394, 553, 0.1, 0.1, kNone, kNone},
    {"phase_4_Powder_Bottle.png", 0.8, 0.8, 0, 0, 394, 360, 0.1, 0.2, kNone, kNone},
    {"phase_4_Thermometert.png", 0.8, 0.8, 0, 0, 397, 720, 0.1, 0.1, kNone, kNone},
    {"phase_4_Band_Aid.png", 0.8, 0.8, 0, 0, 398, 319, 0.1, 0.1, kNone, kNone},
};

TEST_F(AssetsTest, EveryToolReachesItsTargetFromTheRecordedFingerPoint) {
  std::ifstream in(kAssets / "reach.json");
  ASSERT_TRUE(in) << "no reach.json beside the manifest";
  const json reach = json::parse(in);
  std::map<std::string, std::pair<double, double>> finger;
  for (const auto& t : reach.at("tools")) {
    finger[t.at("image").get<std::string>()] = {t.at("finger")[0].get<double>(), t.at("finger")[1].get<double>()};
  }
  for (const Rule& r : kRules) {
    SCOPED_TRACE(r.image);
    ASSERT_TRUE(finger.count(r.image)) << "no finger point recorded";
    ASSERT_TRUE(Manifest().count(r.image));
    const auto [fx, fy] = finger[r.image];
    EXPECT_LE(fx, r.xmax) << "finger x " << fx << " drops or cancels the tool";
    EXPECT_LE(fy, r.ymax) << "finger y " << fy << " drops or cancels the tool";
    const Entry& e = Manifest().at(r.image);
    const double w = e.width * r.sx, h = e.height * r.sy;
    const double x0 = fx + r.ox - w / 2, y0 = fy + r.oy - h / 2;
    // closed rectangles: touching edges count
    EXPECT_TRUE(x0 <= r.tx + r.tw && r.tx <= x0 + w && y0 <= r.ty + r.th && r.ty <= y0 + h)
        << "box (" << x0 << ", " << y0 << ", " << w << ", " << h << ") at finger (" << fx << ", " << fy
        << ") misses target (" << r.tx << ", " << r.ty << ")";
  }
}

struct Tray {
  const char* image;
  double x, y, sx, sy;
  double pulse;  // phase 3's next tool pulses up to 1.1 of its rest size
};

// Tray tools at rest: big targets that never overlap, since one touch runs every tool's
// pick-up test.
const std::vector<std::vector<Tray>> kTrays = {
    {{"phase_1_Stethoscop.png", 90, 180, 1, 1, 1}, {"Injection.png", 255, 180, 1, 1, 1},
     {"phase_1_Cream_Bottle.png", 401, 180, 1, 1, 1}, {"phase_1_Bionuclear.png", 585, 168, 1, 1, 1},
     {"phase_1_Scanner.png", 700, 175, 1.2, 1.2, 1}},
    {{"phase_2_Blood_Pressure_Check_Machine.png", 75, 161, 0.7, 0.7, 1},
     {"phase_2_ECG_Machine.png", 222, 143, 0.8, 0.8, 1}, {"phase_2_Thermometert.png", 348, 162, 0.6, 0.6, 1},
     {"phase_2_Needle_panel.png", 494, 140, 0.9, 1.1, 1}, {"phase_2_Mask_panel.png", 668, 161, 0.8, 0.8, 1}},
    {{"phase_3_Plincer_1.png", 90, 190, 1, 1, 1.1}, {"phase_3_Plincer_2.png", 250, 190, 1, 1, 1.1},
     {"phase_3_Scissor.png", 420, 190, 1, 1, 1.1}, {"phase_3_phase_3_Bain_Aid.png", 540, 180, 1, 1, 1.1},
     {"phase_3_panel_Towel.png", 685, 180, 1, 1, 1.1}},
    {{"phase_4_Selected_Fruit_Final_9_0004_Eye_Dropper.png", 77, 163, 0.7, 0.7, 1},
     {"phase_4_Selected_Fruit_Final_9_0003_Tissue_Papper.png", 221, 157, 0.8, 0.8, 1},
     {"phase_4_Selected_Fruit_Final_9_0002_Powder.png", 367, 157, 0.7, 1, 1},
     {"phase_4_Selected_Fruit_Final_9_0001_Themometer.png", 516, 155, 0.85, 1.1, 1},
     {"phase_4_Selected_Fruit_Final_9_0000_Bain_aid_panel.png", 675, 160, 0.8, 0.8, 1}},
};

TEST_F(AssetsTest, TrayToolsAreBigSeparateTargets) {
  for (size_t p = 0; p < kTrays.size(); ++p) {
    const auto& trays = kTrays[p];
    for (size_t i = 0; i < trays.size(); ++i) {
      const Tray& t = trays[i];
      ASSERT_TRUE(Manifest().count(t.image)) << t.image;
      const Entry& e = Manifest().at(t.image);
      const double w = e.width * t.sx, h = e.height * t.sy;
      EXPECT_GE(std::min(w, h), 88) << "phase " << p + 1 << ": " << t.image << " is " << w << " x " << h;
      if (i + 1 == trays.size()) continue;
      const Tray& n = trays[i + 1];
      ASSERT_TRUE(Manifest().count(n.image)) << n.image;
      const Entry& f = Manifest().at(n.image);
      const double right = t.x + w * t.pulse / 2, left = n.x - f.width * n.sx * n.pulse / 2;
      EXPECT_LT(right, left) << "phase " << p + 1 << ": " << t.image << " overlaps " << n.image;
    }
  }
}

}  // namespace
