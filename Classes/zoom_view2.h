// The sonography magnifier: the same kind of lens as the blood sample's, over the
// picture of the baby in the womb, with the machine humming while the lens is dragged.
// No goal: the back button returns to a new phase-1 scene, the back key to the phase
// selection screen.
#pragma once
#include "Navigation.h"
#include "engine/engine.h"

class zoom_view2 : public eng::Layer {
public:
    static eng::Scene* scene();
    static zoom_view2* create();
    // What it asks for as it is made (navigation::zoomView2Ahead).
    static navigation::Ahead ahead();
    bool init() override;
    void main_background();  // adds zoom_image

    void onTouchesBegan(const eng::TouchSet& touches) override;
    void onTouchesMoved(const eng::TouchSet& touches) override;
    void onTouchesEnded(const eng::TouchSet& touches) override;
    void onBackKey() override;

    // Sub-rectangle of zoom_image's texture shown for a touch at (x, y) (image
    // coordinates, top-left origin). Uses the sprite's current content height.
    eng::Rect lensWindow(float x, float y) const;

    // Non-owning: the layer's children own the nodes.
    eng::Vec2 touch_point;
    eng::Size win_size;
    eng::Sprite* zoom_image = nullptr;  // drawn only through its lens window
    eng::Sprite* dark_backdrop = nullptr;
    eng::Sprite* glass = nullptr;
    eng::Sprite* lens_frame = nullptr;
    eng::Sprite* back_button = nullptr;
    bool machine_sound_on = false;  // the looping machine sound runs
    bool leaving = false;           // back button touched: touch began ignores the lens

protected:
    zoom_view2() = default;

    eng::TextureRefs phase_images;  // phase 1's, held so the way back decodes nothing

private:
    bool takeTouch(const eng::TouchSet& touches);
    bool insideBackdrop() const;
    void moveLens(bool fromMoved, bool raiseImage);
};
