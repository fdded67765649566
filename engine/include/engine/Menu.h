#pragma once
// A node holding menu items. The menu's position is the origin of its items (its content size is zero): an
// item at (0, 0) is centred on the menu. One swallowing touch listener: a touch that begins on an item
// selects it, and ending on the still-selected item activates it. Items that are hidden or disabled are
// skipped, and nothing responds while the menu, or any node above it, is hidden, or while the menu is
// paused or disabled.

#include <vector>

#include "engine/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Null arguments are skipped, so a trailing nullptr is fine.
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    virtual bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override { return initWithArray({}); }
    const char* getClassName() const override { return "Menu"; }

    // Items stacked top to bottom in child order around the origin; an item's height is its content
    // height times its y scale.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.f); }
    void alignItemsVerticallyWithPadding(float padding);
    // Left to right, widths times x scales.
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.f); }
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

protected:
    Menu() = default;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled();
    // The topmost visible, enabled item under the touch.
    MenuItem* itemForTouch(Touch* touch) const;
    bool isShownAndActive() const;

    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace engine
