#pragma once
// Tappable items for a Menu. An item is centred on its position (anchor in the middle) and cascades its
// opacity and colour to its pictures and any child the game adds. Disabled items ignore taps until
// re-enabled.

#include <functional>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    virtual bool initWithCallback(Callback callback);
    const char* getClassName() const override { return "MenuItem"; }

    // Runs the callback (enabled items only).
    virtual void activate();
    // Press feedback while a touch is on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem() = default;
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows the normal picture, the selected one while pressed, the disabled one (or the normal one when there
// is none) while disabled. The item's size is the normal picture's; pictures become children at (0, 0).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);
    const char* getClassName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// A sprite item from picture files (not frames); null when the normal picture is missing.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback = nullptr);
    const char* getClassName() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

// A label as a button; pressing zooms it to 1.2 times its scale, releasing zooms back.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    virtual bool initWithLabel(Node* label, Callback callback);
    const char* getClassName() const override { return "MenuItemLabel"; }

    Node* getLabel() const { return label_; }
    void setLabel(Node* label);
    void setString(const std::string& text);
    void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;
    Node* label_ = nullptr;
    float originalScale_ = 1.f;
    Color3B colorBackup_ = Color3B::WHITE;
    Color3B disabledColor_{126, 126, 126};
};

// Cycles through sub-items; a tap advances the selected index first, then runs the callback, which reads
// the new index.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    template <class... Items>
    static MenuItemToggle* createWithCallback(Callback callback, Items... items) {
        return createWithCallback(std::move(callback), std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    using MenuItem::initWithCallback;  // the plain form stays reachable beside this one
    virtual bool initWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    const char* getClassName() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const std::vector<MenuItem*>& getSubItems() const { return items_; }
    // Out-of-range indices are ignored.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    ~MenuItemToggle() override;

protected:
    MenuItemToggle() = default;
    std::vector<MenuItem*> items_;  // retained
    unsigned int index_ = 0;
};

}  // namespace engine
