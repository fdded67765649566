/*
 * Sets up scenes, layers and solid-colour layers, which take the director's visible size unless a
 * size is given. The create functions pair new with an init call and hand both to createdOrNull.
 * The LayerColor variants funnel into the initWithColor overload that takes a size, and draw()
 * later turns the stored size and the displayed colour and opacity into one quad.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return createdOrNull(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

Layer* Layer::create() {
    auto* layer = new Layer();
    return createdOrNull(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return createdOrNull(layer, layer->init());
}
LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return createdOrNull(layer, layer->initWithColor(color));
}
LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return createdOrNull(layer, layer->initWithColor(color, width, height));
}

// Alpha 0 goes to setOpacity(), so a plain LayerColor starts out fully transparent.
bool LayerColor::init() { return LayerColor::initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return LayerColor::initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setAnchorPoint({0, 0});
    // Must come after Layer::init(), which sets the visible size and would overwrite this one.
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Size& size = getContentSize();
    // The corners are transformed one by one, so rotation and skew survive; they run around the
    // box from the local origin.
    Vec2 corners[4] = {transform.apply({0, 0}), transform.apply({size.width, 0}),
                       transform.apply({size.width, size.height}), transform.apply({0, size.height})};
    DrawState state;
    state.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    renderer.drawSolidQuad(corners, state);
}

}  // namespace engine
