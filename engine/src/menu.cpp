/*
 * Builds menus and their items, swaps an item's image while it is pressed and runs its callback.
 * The input code drives items through setSelected() and activate().
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "node_access.h"

namespace eng {

Menu::Menu() { NodeAccess::makeMenu(this); }

MenuItem* MenuItem::create(const std::string& normalFile, const std::string& selectedFile,
                           MenuCallback callback) {
    MenuItem* item = new MenuItem();
    item->initWithFile(normalFile);
    item->normalFile_ = normalFile;
    item->selectedFile_ = selectedFile;
    item->callback_ = std::move(callback);
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(const std::string& normalFile, MenuCallback callback) {
    return create(normalFile, std::string(), std::move(callback));
}

void MenuItem::activate() {
    if (!callback_) return;
    retain();  // the callback may remove this item (or its whole scene)
    // Calling a copy keeps the running function independent of the item's own field.
    MenuCallback cb = callback_;
    cb(this);
    release();
}

void MenuItem::setSelected(bool pressed) {
    // An item without a pressed image keeps its normal one.
    if (selectedFile_.empty()) return;
    const std::string& want = pressed ? selectedFile_ : normalFile_;
    // A drag repeats the same state on each move, so the texture is set only on a change.
    if (getFile() != want) setTexture(want);
}

Menu* Menu::create() {
    Menu* m = new Menu();
    m->init();
    m->autorelease();
    return m;
}

bool Menu::init() {
    if (!Node::init()) return false;
    Size win = Director::get().getWinSize();
    setContentSize(win);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(win.width / 2, win.height / 2);
    return true;
}

}  // namespace eng
