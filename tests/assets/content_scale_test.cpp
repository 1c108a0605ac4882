// Images drawn at two pixels per point change nothing a player can touch: every screen
// built from the generated set lays out exactly as it does from the same images at one
// pixel per point (MIVOLUNE_ASSET_DIR_1X, made by the mivolune_assets_1x target).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "level_1.h"
#include "level_screen.h"
#include "main_screen.h"
#include "support/screen_fixture.h"
#include "zoom_view1.h"
#include "zoom_view2.h"

namespace {

// One node of a running screen: what it shows and where its box lies, in its parent's
// space (hit tests) and on screen (what a finger must touch).
struct Placed {
    std::string what;
    eng::Rect box, onScreen, textureRect;
};

class ContentScale : public ScreenFixture {
protected:
    // Builds the screen from `dir`, plays `play` on it and lists every node.
    std::vector<Placed> layout(const char* dir, const std::function<eng::Scene*()>& make,
                               const std::function<void()>& play) {
        resetWorld();
        eng::assets::setFolder(dir);
        start(make());
        play();
        std::vector<Placed> out;
        std::function<void(eng::Node*, const std::string&)> walk = [&](eng::Node* n, const std::string& path) {
            Placed p;
            std::ostringstream what;
            what << path << " " << n->typeName();
            eng::Rect tex;
            if (auto* s = dynamic_cast<eng::Sprite*>(n)) {
                what << " \"" << s->getFile() << "\"";
                tex = s->getTextureRect();
            }
            p.what = what.str();
            p.box = n->getBoundingBox();
            const eng::Vec2 a = n->getParent() ? n->getParent()->convertToWorldSpace(p.box.origin) : p.box.origin;
            const eng::Vec2 b = n->getParent() ? n->getParent()->convertToWorldSpace(
                                                     {p.box.maxX(), p.box.maxY()})
                                               : eng::Vec2(p.box.maxX(), p.box.maxY());
            p.onScreen = eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
            p.textureRect = tex;
            out.push_back(p);
            int i = 0;
            for (eng::Node* c : n->getChildren()) walk(c, path + "/" + std::to_string(i++));
        };
        walk(eng::Director::get().getRunningScene(), "");
        return out;
    }

    static void expectSame(const eng::Rect& a, const eng::Rect& b, const std::string& what, const char* which) {
        const float tol = 1e-3f;
        EXPECT_TRUE(std::fabs(a.origin.x - b.origin.x) < tol && std::fabs(a.origin.y - b.origin.y) < tol &&
                    std::fabs(a.size.width - b.size.width) < tol && std::fabs(a.size.height - b.size.height) < tol)
            << what << ": " << which << " at 2x (" << a.origin.x << ", " << a.origin.y << ", " << a.size.width
            << ", " << a.size.height << ") vs 1x (" << b.origin.x << ", " << b.origin.y << ", " << b.size.width
            << ", " << b.size.height << ")";
    }

    void expectSameLayout(const std::function<eng::Scene*()>& make, const std::function<void()>& play) {
        const std::vector<Placed> sharp = layout(MIVOLUNE_ASSET_DIR, make, play);
        const std::vector<Placed> plain = layout(MIVOLUNE_ASSET_DIR_1X, make, play);
        ASSERT_EQ(sharp.size(), plain.size()) << "the two sets build different trees";
        int sprites = 0;
        for (size_t i = 0; i < sharp.size(); ++i) {
            ASSERT_EQ(sharp[i].what, plain[i].what);
            expectSame(sharp[i].box, plain[i].box, sharp[i].what, "box");
            expectSame(sharp[i].onScreen, plain[i].onScreen, sharp[i].what, "box on screen");
            expectSame(sharp[i].textureRect, plain[i].textureRect, sharp[i].what, "texture rectangle");
            sprites += sharp[i].what.find(" sprite ") != std::string::npos;
        }
        EXPECT_GE(sprites, 4) << "too few sprites to compare";
    }
};

// The generated set really is the sharp one, and the plain one really is plain.
TEST_F(ContentScale, TheGeneratedSetHasTwiceThePixelsOfThePlainOneAtTheSameSizeInPoints) {
    for (const char* image : {"phase_1_ipad.png", "mface.png", "phase_1_Stethoscop.png", "black.jpeg"}) {
        eng::TextureCache::get().purge();
        eng::assets::setFolder(MIVOLUNE_ASSET_DIR);
        eng::RefPtr<eng::Texture> sharp(eng::TextureCache::get().addImage(image));
        eng::TextureCache::get().purge();
        eng::assets::setFolder(MIVOLUNE_ASSET_DIR_1X);
        eng::RefPtr<eng::Texture> plain(eng::TextureCache::get().addImage(image));
        ASSERT_FALSE(sharp->isPlaceholder() || plain->isPlaceholder()) << image;
        EXPECT_EQ(sharp->contentSize(), plain->contentSize()) << image;
        EXPECT_EQ(sharp->pixelWidth(), 2 * plain->pixelWidth()) << image;
        EXPECT_EQ(sharp->pixelHeight(), 2 * plain->pixelHeight()) << image;
    }
}

TEST_F(ContentScale, TitleScreenBoxesAreUnchanged) {
    expectSameLayout(&main_screen::scene, [&] { runFor(3.0f); });
}

TEST_F(ContentScale, PhaseSelectionBoxesAreUnchanged) {
    expectSameLayout(&level_screen::scene, [&] { runFor(2.0f); });
}

TEST_F(ContentScale, PhaseOneBoxesAreUnchangedAtRestAndWithAToolInHand) {
    expectSameLayout(&level_1::scene, [&] {
        runFor(1.0f);
        dragTo({90, 180}, {300, 420});  // the stethoscope, held over the mother
    });
}

// The lens shows its picture through a texture window given in image points.
TEST_F(ContentScale, MagnifierWindowsAreUnchanged) {
    for (auto make : {&zoom_view1::scene, &zoom_view2::scene}) {
        expectSameLayout(make, [&] {
            runFor(1.0f);
            dragTo({384, 500}, {300, 600});
        });
    }
}

}  // namespace
