/*
 * Builds the entries of a menu: a plain one that runs a callback, one that swaps pictures, one
 * that zooms a label while pressed, and one that cycles through sub-items. The create functions
 * hand their init result to finish, which turns a failure into null. Press state arrives through
 * selected and unselected, while activate runs the callback as its last step, once the entry has
 * settled its own scale or index. The subclasses build on the base methods and read the same
 * enabled_ flag.
 */
#include "engine/MenuItem.h"

#include "engine/Actions.h"

namespace engine {

namespace {

// The zoom a pressed label item runs; stopped by tag when the press ends.
constexpr int kZoomActionTag = 0xC0C001;
constexpr float kZoomFactor = 1.2f;

// Ends the two-step creation: the caller's init has already run when its result arrives here as
// ok. On failure the creation reference is dropped and the caller gets null; on success that
// reference goes to the autorelease pool, so a caller that wants to keep the item must retain it
// or add it to a parent.
template <class T>
T* finish(T* item, bool ok) {
    if (!ok) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

// The centred anchor makes a zoom grow evenly on all sides. Cascading lets a fade or tint set on
// the item reach the label or pictures, which are its children.
void prepareItem(Node& item) {
    item.setAnchorPoint(Vec2(0.5f, 0.5f));
    item.setCascadeOpacityEnabled(true);
    item.setCascadeColorEnabled(true);
}

}  // namespace

// --- MenuItem -----------------------------------------------------------------------------------------

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    return finish(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    prepareItem(*this);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or the whole menu) from the tree.
    RefPtr<MenuItem> keepAlive(this);
    // A copy is run, so the function object stays whole even if callback_ is replaced during the
    // call.
    Callback callback = callback_;
    callback(this);
}

// --- MenuItemSprite -----------------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    return finish(item, item->initWithNormalSprite(normal, selected, disabled, std::move(callback)));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is one of the three picture members, passed by reference. The old picture leaves the
// tree before the slot is overwritten, and null simply empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same picture again must stop here, or it would be removed with cleanup and then
    // used again.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2(0.f, 0.f));
        image->setPosition(Vec2(0.f, 0.f));
    }
    updateImagesVisibility();
}

// Only the normal picture sets the item's size; with null the previous size stays.
void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// Picks one picture and hides the others. A disabled item without a disabled picture falls back to
// the normal one, and a selected but disabled item does not show its selected picture. If the
// choice falls on an empty slot, nothing is visible.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    // The base call goes first because the choice of picture depends on the state flags.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemLabel ------------------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    return finish(item, item->initWithLabel(label, std::move(callback)));
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label_) return;
    addChild(label_);
    label_->setAnchorPoint(Vec2(0.f, 0.f));
    label_->setPosition(Vec2(0.f, 0.f));
    setContentSize(label_->getContentSize());
}

// Has an effect only when the label node is a Label; the item's size then follows the new text.
void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
        setContentSize(label->getContentSize());
    }
}

void MenuItemLabel::activate() {
    if (!enabled_) return;
    // Ends the zoom at once, so the callback finds the item at its resting scale. The base call
    // stays last, since the callback may take the item out of the tree.
    stopActionByTag(kZoomActionTag);
    setScale(originalScale_);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    MenuItem::selected();
    // A zoom still running means the current scale is only a passing value, so originalScale_ is
    // kept. Pressed again at 1.1 on the way back to 1.0, the item still aims for 1.2 and not 1.32.
    if (Action* zoom = getActionByTag(kZoomActionTag))
        stopAction(zoom);
    else
        originalScale_ = getScale();
    Action* zoom = ScaleTo::create(0.1f, originalScale_ * kZoomFactor);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    Action* zoom = ScaleTo::create(0.1f, originalScale_);
    // The way back carries the same tag, which is how a new press notices that the item is not yet
    // at rest.
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a real change, and before the base call updates the flag. Disabling twice would
    // otherwise save the disabled colour as the backup and lose the real one.
    if (enabled_ != enabled && label_) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemToggle -----------------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    return finish(item, item->initWithCallback(std::move(callback), items));
}

bool MenuItemToggle::initWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items)
        if (item) addSubItem(item);
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : items_) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    // Only the chosen sub-item is a child of the toggle, so the list holds its own reference to
    // keep the others alive; the destructor gives it back.
    item->retain();
    items_.push_back(item);
    if (items_.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= items_.size()) return;
    // The parent check matters for the first item, which is already current but not yet added.
    // Removal is without cleanup because the item will be shown again.
    if (MenuItem* current = getSelectedItem(); current && current->getParent() == this) removeChild(current, false);
    index_ = index;
    MenuItem* item = items_[index_];
    addChild(item);
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(Vec2(size.width / 2, size.height / 2));
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // Steps on before the callback runs, so the callback sees the new choice. With three items,
    // index 2 wraps to 0.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Sub-items that are not shown are switched too, so they come up in the right state later.
    for (MenuItem* item : items_) item->setEnabled(enabled);
}

}  // namespace engine
