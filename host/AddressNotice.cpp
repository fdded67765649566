/*
 * Puts a short-lived band with a web address over the running scene. show removes an earlier
 * notice, builds a new one and adds it to the scene; init lays out the text and starts the actions
 * that later fade and remove the notice, so no caller has to take it down.
 */
#include "host/AddressNotice.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "screens/ScreenKit.h"

namespace host {

AddressNotice* AddressNotice::create(const std::string& url) {
    auto* notice = new AddressNotice();
    return engine::createdOrNull(notice, notice->init(url));
}

bool AddressNotice::init(const std::string& url) {
    if (!engine::Node::init()) return false;
    const engine::Size visible = ScreenKit::visibleSize();
    engine::Label* text = ScreenKit::ttfLabel("No web browser here. The page is at\n" + url, ScreenKit::kTextFont, 13);
    text->setAlignment(engine::TextHAlignment::CENTER);
    // The width is fixed and the height left open, so a long address wraps. The text's size is
    // read only after this, because the band's height depends on the number of lines.
    text->setDimensions(visible.width * 0.9f, 0);
    text->setTextColor(engine::Color4B::WHITE);
    const engine::Size textSize = text->getContentSize();
    // Leaves 8 units above and below the text, which is centred in the band.
    const float height = textSize.height + 16.f;
    setContentSize({visible.width, height});
    // The fade below runs on the notice itself; without cascading, the band and text would stay
    // solid until removal.
    setCascadeOpacityEnabled(true);
    auto* band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, height);
    addChild(band, 0);
    text->setPosition(visible.width * 0.5f, height * 0.5f);
    addChild(text, 1);
    runAction(engine::Sequence::create(engine::DelayTime::create(kSeconds), engine::FadeOut::create(0.5f),
                                       engine::RemoveSelf::create()));
    return true;
}

void AddressNotice::show(const std::string& url) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return;
    // Looks the old notice up by its tag, so repeated calls do not stack bands on top of each
    // other.
    if (engine::Node* shown = scene->getChildByTag(kTag)) shown->removeFromParent();
    AddressNotice* notice = create(url);
    if (notice == nullptr) return;
    // Above the ground strip and the banner's place, where no button of the game's lies under it for long.
    notice->setPosition(0.f, ScreenKit::visibleSize().height * 0.12f);
    // The same constant serves as z-order and as tag; the tag is what the next call searches for.
    scene->addChild(notice, kTag, kTag);
}

}  // namespace host
