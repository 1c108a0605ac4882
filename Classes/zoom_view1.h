// The blood-sample magnifier: a lens dragged over a dark screen shows the blood picture
// enlarged, with cells and four germs appearing under it. A germ must be passed over,
// then (at least 0.5 s later) passed over again during a drag before a tap kills it;
// when all four are gone the scene celebrates and returns to a new phase-1 scene.
#pragma once
#include "Navigation.h"
#include "engine/engine.h"

class zoom_view1 : public eng::Layer {
public:
    static constexpr int kCells = 9;
    static constexpr int kGerms = 4;

    static eng::Scene* scene();
    static zoom_view1* create();
    // What it asks for as it is made (navigation::zoomView1Ahead).
    static navigation::Ahead ahead();
    bool init() override;
    void main_background();  // the picture, the full view, cells and germs

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // Each schedules its germ's hint callback every 0.5 s, repeating.
    void germs1_sch();
    void germs2_sch();
    void germs3_sch();
    void germs4_sch();
    void germs1_hint();
    void germs2_hint();
    void germs3_hint();
    void germs4_hint();
    void tapsound();
    void levelchange();  // back to a new phase-1 scene

    // Sub-rectangle of zoom_image's texture shown for a touch at (x, y) (image
    // coordinates, top-left origin). Uses the sprite's current content height.
    eng::Rect lensWindow(float x, float y) const;

    eng::TextureRefs decoded_ahead;  // the emitters' images, decoded when it was made
    eng::TextureRefs phase_images;   // phase 1's, held so the way back decodes nothing

    // Non-owning: the layer's children own the nodes.
    eng::Vec2 touch_point;
    eng::Size win_size;
    eng::Sprite* zoom_image = nullptr;  // drawn only through its lens window
    eng::Sprite* full_view = nullptr;   // the whole picture, shown on completion
    eng::Sprite* dark_backdrop = nullptr;
    eng::Sprite* glass = nullptr;
    eng::Sprite* lens_frame = nullptr;
    eng::Sprite* cells[kCells] = {};  // "cell1".."cell9"
    eng::Sprite* germs[kGerms] = {};  // "germ1".."germ4"
    bool tap_ready = true;            // debounce of "7 germs.mp3"
    bool hinted[kGerms] = {};
    bool found[kGerms] = {};
    bool killed[kGerms] = {};

    // Where the glass must cover an item for it to show, in layer space: a cell's spot
    // is 10 x 10 design points, a germ's 1 x 1 (i, j from 0).
    static eng::Rect cellSpot(int i);
    static eng::Rect germSpot(int j);


protected:
    zoom_view1() = default;

private:
    bool takeTouch(const eng::TouchSet& touches);
    bool insideBackdrop() const;
    void moveLens(bool raiseImage);
    void reveal(bool began);
    void germSchedule(int j);
    void killGerm(int j);
    void checkCompletion();
};
