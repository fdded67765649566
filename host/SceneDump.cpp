/*
 * Turns a scene tree into one line of JSON text. dumpScene writes the outer object and nodeJson
 * fills in the tree, calling itself for the children, so the result nests as the nodes do. Nothing
 * in the scene is changed.
 */
#include "host/SceneDump.h"

#include "engine/Json.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace host {

namespace {

engine::Json nodeJson(const engine::Node& node) {
    // The anchor point is in the node's own space, so converting it takes in the transforms of all
    // its ancestors, while x and y stay relative to the parent.
    const engine::Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
    const engine::Color3B& color = node.getColor();
    engine::Json json = {
        {"class", node.getClassName()},
        {"tag", node.getTag()},
        {"z", node.getLocalZOrder()},
        {"x", node.getPositionX()},
        {"y", node.getPositionY()},
        {"wx", world.x},
        {"wy", world.y},
        {"w", node.getContentSize().width},
        {"h", node.getContentSize().height},
        {"ax", node.getAnchorPoint().x},
        {"ay", node.getAnchorPoint().y},
        {"sx", node.getScaleX()},
        {"sy", node.getScaleY()},
        {"rot", node.getRotation()},
        {"visible", node.isVisible()},
        {"opacity", static_cast<int>(node.getOpacity())},
        {"color", {int{color.r}, int{color.g}, int{color.b}}},
        {"actions", static_cast<uint64_t>(node.getNumberOfRunningActions())},
        {"paused", node.isPaused()},
    };
    // On a node, "frame" is a picture's name; the "frame" at the top of the dump is a number.
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) json["frame"] = sprite->getSpriteFrameName();
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) json["text"] = label->getString();
    engine::Json children = engine::Json::array();
    for (const engine::Node* child : node.getChildren()) children.push_back(nodeJson(*child));
    json["children"] = std::move(children);
    return json;
}

}  // namespace

// A null scene still gives a whole document, with an empty Json value under "scene".
std::string dumpScene(const engine::Node* scene, uint64_t frame, engine::Size visibleSize) {
    engine::Json json = {
        {"frame", frame},
        {"visible", {visibleSize.width, visibleSize.height}},
        {"scene", scene ? nodeJson(*scene) : engine::Json()},
    };
    return engine::jsonText(json) + "\n";
}

}  // namespace host
