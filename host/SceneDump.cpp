#include "host/SceneDump.h"

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "host/Json.h"

namespace host {

namespace {

void writeNode(JsonWriter& json, const engine::Node& node) {
    const engine::Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
    const engine::Color3B& color = node.getColor();
    json.beginObject()
        .key("class").value(node.getClassName())
        .key("tag").value(node.getTag())
        .key("z").value(node.getLocalZOrder())
        .key("x").value(node.getPositionX())
        .key("y").value(node.getPositionY())
        .key("wx").value(world.x)
        .key("wy").value(world.y)
        .key("w").value(node.getContentSize().width)
        .key("h").value(node.getContentSize().height)
        .key("ax").value(node.getAnchorPoint().x)
        .key("ay").value(node.getAnchorPoint().y)
        .key("sx").value(node.getScaleX())
        .key("sy").value(node.getScaleY())
        .key("rot").value(node.getRotation())
        .key("visible").value(node.isVisible())
        .key("opacity").value(static_cast<int>(node.getOpacity()))
        .key("color").beginArray().value(int{color.r}).value(int{color.g}).value(int{color.b}).endArray()
        .key("actions").value(static_cast<uint64_t>(node.getNumberOfRunningActions()))
        .key("paused").value(node.isPaused());
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        json.key("frame").value(sprite->getSpriteFrameName());
    }
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) {
        json.key("text").value(label->getString());
    }
    json.key("children").beginArray();
    for (const engine::Node* child : node.getChildren()) writeNode(json, *child);
    json.endArray().endObject();
}

}  // namespace

std::string dumpScene(const engine::Node* scene, uint64_t frame, engine::Size visibleSize) {
    JsonWriter json;
    json.beginObject()
        .key("frame").value(frame)
        .key("visible").beginArray().value(visibleSize.width).value(visibleSize.height).endArray()
        .key("scene");
    if (scene) {
        writeNode(json, *scene);
    } else {
        json.null();
    }
    json.endObject();
    return json.str() + "\n";
}

}  // namespace host
