#pragma once
// What a player sees when a page cannot be opened (no browser launcher on this machine): a short notice at the
// bottom of the screen with the page's address, so it can be typed into a browser by hand. It takes no touches
// and goes by itself.

#include <string>

#include "engine/Node.h"

namespace host {

class AddressNotice : public engine::Node {
public:
    static constexpr int kTag = 1001;  // above the high-score table (z-order equal)
    static constexpr float kSeconds = 6.f;  // shown, then faded out in half a second

    static AddressNotice* create(const std::string& url);
    const char* getClassName() const override { return "AddressNotice"; }
    // Lays the notice over the running scene, replacing one shown before.
    static void show(const std::string& url);

private:
    AddressNotice() = default;
    bool init(const std::string& url);
};

}  // namespace host
