// Menus of image items.
//
// A menu takes a touch when the menu and all its ancestors are visible, the menu is
// enabled, and the touch begins inside one of its visible, enabled items (closed
// bounding box in the menu's space). It then keeps that touch to its end and fires the
// item's callback when the touch ends inside the same item.
#pragma once
#include <functional>
#include <string>

#include "engine/sprite.h"

namespace eng {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

class MenuItem : public Sprite {
public:
    // The selected image is shown while the item is pressed (optional).
    static MenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                            MenuCallback callback);
    static MenuItem* create(const std::string& normalFile, MenuCallback callback);
    const char* typeName() const override { return "menu_item"; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    void activate();  // runs the callback
    void setSelected(bool pressed);

protected:
    MenuItem() = default;

private:
    friend class Menu;
    std::string normalFile_, selectedFile_;
    MenuCallback callback_;
    bool enabled_ = true;
};

class Menu : public Node {
public:
    Menu();
    // Default position: the window centre. Item positions are relative to the menu's origin.
    static Menu* create();
    bool init() override;
    const char* typeName() const override { return "menu"; }
    bool anchorAtPosition() const override { return false; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

protected:
    OwnContent ownContent(const Affine&, Texture**, Vertex*) override { return OwnContent::Nothing; }  // its items draw

private:
    bool enabled_ = true;
};

}  // namespace eng
