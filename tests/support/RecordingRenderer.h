#pragma once
// A renderer that records every draw call (what, where, with which colour) for tests of drawing order.

#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace test {

class RecordingRenderer : public engine::Renderer {
public:
    struct Call {
        std::string kind;         // "quad", "solid", "clip", "unclip"
        std::string texturePath;  // quads only
        engine::Vec2 corners[4];
        engine::DrawState state;
    };

    void drawTexturedQuad(const engine::Texture2D* texture, const engine::Rect&, bool,
                          const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
        record("quad", texture ? texture->getPath() : "", corners, state);
    }
    void drawSolidQuad(const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
        record("solid", "", corners, state);
    }
    void pushClip(const engine::Rect&) override { calls.push_back({"clip", "", {}, {}}); }
    void popClip() override { calls.push_back({"unclip", "", {}, {}}); }

    std::vector<Call> calls;

private:
    void record(const char* kind, const std::string& path, const engine::Vec2 (&corners)[4],
                const engine::DrawState& state) {
        Call call{kind, path, {corners[0], corners[1], corners[2], corners[3]}, state};
        calls.push_back(call);
    }
};

}  // namespace test
