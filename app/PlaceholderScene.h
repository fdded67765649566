#pragma once
// A scene standing for a screen that is not built yet: it has the screen's name and says so in the log when
// it is entered.

#include <string>

#include "engine/Scene.h"

class PlaceholderScene : public engine::Scene {
public:
    static PlaceholderScene* create(const std::string& screenName);
    bool init(const std::string& screenName);
    const char* getClassName() const override { return "PlaceholderScene"; }
    void onEnter() override;
};
