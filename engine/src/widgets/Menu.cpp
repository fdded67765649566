/*
 * A container that lets one touch at a time press its items. touchBegan picks the item under the
 * finger, touchMoved shifts the selection as the finger slides, and touchEnded activates the item
 * if the finger is still on it. tracking_ says that a touch is held and selectedItem_ which item
 * it presses, possibly none; leaving the scene or removing the pressed item resets both.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/Events.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    // Zero size, so the menu's position is its items' origin whatever the anchor.
    setContentSize(Size());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    Size visible = Director::getInstance()->getVisibleSize();
    setPosition(Vec2(visible.width / 2, visible.height / 2));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Later items get a higher z and so lie in front; null entries are skipped.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const auto& items = getChildren();
    // Starting at -padding leaves one gap fewer than there are items. Heights 40 and 60 with
    // padding 10 add up to 110, so the first item is centred at 55 - 20 = 35 and the second at 5 -
    // 30 = -25.
    float height = -padding;
    for (Node* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (Node* item : items) {
        float h = item->getContentSize().height * item->getScaleY();
        // Sets the item's middle, which assumes a centred anchor.
        item->setPosition(Vec2(0.f, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const auto& items = getChildren();
    // Same sum as for the vertical case, but running from the left edge rightwards in child order.
    float width = -padding;
    for (Node* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (Node* item : items) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w / 2, 0.f));
        x += w + padding;
    }
}

bool Menu::isShownAndActive() const {
    if (!enabled_ || isPaused() || !isRunning()) return false;
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const auto& children = getChildren();
    // Goes from front to back so that the topmost item wins; hidden and disabled items are passed
    // over and let one behind them take the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its scale and rotation into account.
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // A second finger is refused while the first is held, as there is only one selection to keep.
    if (tracking_ || !isShownAndActive()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_) return;
    // Sliding off leaves no selection but keeps tracking_, so sliding back presses the item again.
    MenuItem* item = isShownAndActive() ? itemForTouch(touch) : nullptr;
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // Activating an item may run code that releases this menu. The reference keeps it alive until
    // the end, and the press state is cleared beforehand so that such code finds no press in
    // progress.
    RefPtr<Menu> keepAlive(this);
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // An item hidden or disabled while pressed (or a menu hidden meanwhile) no longer takes the tap.
    if (isShownAndActive() && item->isVisible() && item->isEnabled() && itemForTouch(touch) == item) item->activate();
}

void Menu::touchCancelled() {
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Done before the base call, which may free the item and leave selectedItem_ dangling.
    // Clearing tracking_ makes the rest of that touch do nothing.
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Node::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Ends a press still held, so the item does not stay in its selected look when the menu is
    // shown again.
    touchCancelled();
    Node::onExit();
}

}  // namespace engine
