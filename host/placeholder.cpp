// A stand-in screen for a build without the game's start-up: a labelled card drawn with
// untextured triangles, so it needs no asset at all. Touches and the back key are logged.
#include <cstring>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "host.h"

namespace {

// 5 x 7 glyphs, one string per row, for the few letters the label needs.
struct Glyph {
    char c;
    // Top row first, with '#' marking a filled cell. text() reads 7 rows of 5 characters without
    // checking lengths, so each string must be at least 5 long.
    const char* rows[7];
};
// Holds just the letters of the two labels in Card::draw(). A label with a new letter needs an
// entry here, or text() leaves a gap in its place.
constexpr Glyph kFont[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
};

// A linear search, short enough to run for each character on each draw. Null means there is no
// such glyph, as for the space.
const Glyph* glyph(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Rebuilds its triangles on each draw from the current content size, so whoever creates a card
// must size it, as host_placeholder::init() does.
class Card : public eng::Node {
public:
    static Card* create() {
        auto* c = new Card();
        c->init();
        c->autorelease();
        return c;
    }
    // Being neither "sprite" nor "menu_item", the card is passed over when the monkey collects its
    // targets.
    const char* typeName() const override { return "node"; }
    void draw(eng::Renderer& renderer, const eng::Affine& world) override {
        eng::Affine m = world.then(renderer.viewTransform());
        // Without this the triangles of earlier draws would pile up. Clearing keeps the vector's
        // memory for the next draw.
        verts_.clear();
        eng::Size s = getContentSize();
        // The background goes in first so that the letters, later in the same batch, are painted
        // over it.
        quad(m, 0, 0, s.width, s.height, {250, 214, 165});
        text(m, "MIVOLUNE HALL", s.height * 0.62f, 12, {120, 60, 110});
        text(m, "GAME NOT LINKED", s.height * 0.40f, 7, {90, 90, 120});
        renderer.drawTriangles(nullptr, verts_.data(), int(verts_.size()), eng::Blend::Alpha);
    }

private:
    // Adds a rectangle from its lower left corner as two triangles sharing the diagonal from
    // corner 0 to corner 2: six vertices. The corners are transformed here because drawTriangles()
    // is given no matrix.
    void quad(const eng::Affine& m, float x, float y, float w, float h, eng::Color3B c) {
        eng::Vec2 p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) verts_.push_back({p[i].x, p[i].y, 0, 0, c.r, c.g, c.b, 255});
    }
    void text(const eng::Affine& m, const char* s, float baseline, float cell, eng::Color3B c) {
        // Each character takes 6 cells, 5 for the glyph and 1 blank. "GAME NOT LINKED" has 15
        // characters at cell size 7, so it is 630 wide and starts at x = 69 on a card 768 wide.
        float width = float(std::strlen(s)) * 6 * cell;
        float x0 = (getContentSize().width - width) / 2;
        for (size_t i = 0; s[i]; ++i) {
            const Glyph* g = glyph(s[i]);
            // The position comes from i, so a skipped character still takes up its 6 cells; this
            // is how spaces work.
            if (!g) continue;
            // Rows are stored top down but y grows upward, hence 6 - row: row 6 sits on the
            // baseline and row 0 six cells above it.
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#')
                        quad(m, x0 + (float(i) * 6 + float(col)) * cell, baseline + float(6 - row) * cell, cell, cell, c);
        }
    }
    std::vector<eng::Vertex> verts_;
};

}  // namespace

// Named like a game screen so dumps and monkey runs read the same way.
class host_placeholder : public eng::Layer {
public:
    static host_placeholder* create() {
        auto* l = new host_placeholder();
        if (!l->init()) {
            // A layer whose init() failed is deleted directly, before autorelease() has been
            // called on it.
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }
    bool init() override {
        if (!eng::Layer::init()) return false;
        Card* card = Card::create();
        card->setName("card");
        card->setContentSize(getContentSize());
        // A plain node centres its content on its position; anchored at its corner instead, the
        // card covers the layer from the origin.
        card->setAnchorPoint({0, 0});
        addChild(card);
        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }
    void onTouchesBegan(const eng::TouchSet& t) override { report("began", t); }
    void onTouchesMoved(const eng::TouchSet& t) override { report("moved", t); }
    void onTouchesEnded(const eng::TouchSet& t) override { report("ended", t); }
    // The key is logged and the screen stays up.
    void onBackKey() override { eng::log("placeholder: back key"); }

private:
    // Logs the first touch of the set, converted from view coordinates to the GL ones that the
    // scene uses. The empty check guards t[0].
    void report(const char* phase, const eng::TouchSet& t) {
        if (t.empty()) return;
        eng::Vec2 p = eng::Director::get().convertToGL(t[0].getLocationInView());
        eng::log("placeholder: touch %s at %.1f,%.1f", phase, p.x, p.y);
    }
};

namespace host {

void runPlaceholderScene() {
    eng::Director& d = eng::Director::get();
    // Set before the scene is built, because the layer copies its size to the card once, during
    // create().
    d.setDesignResolution(eng::Size(768, 1024), eng::ResolutionPolicy::ExactFit);
    eng::log("host: this build has no game start-up (mivolune_surface_created); showing a placeholder");
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(host_placeholder::create());
    d.runWithScene(scene);
}

}  // namespace host
