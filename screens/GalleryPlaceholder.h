#pragma once
// Stands where the fossil collection gallery opens until the gallery itself is built: a panel over the
// fossil title that says what it stands for and closes on its one button. It swallows every touch, as the
// gallery will.

#include "engine/Node.h"

class GalleryPlaceholder : public engine::Node {
public:
    static GalleryPlaceholder* create();
    bool init() override;
    const char* getClassName() const override { return "GalleryPlaceholder"; }

    void closeTouched(engine::Ref* sender);

private:
    GalleryPlaceholder() = default;
};
