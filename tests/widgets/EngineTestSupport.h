#pragma once
// Shared by the widget and text tests: a running scene, frame stepping, touches, a scratch asset folder,
// captured log lines, PNG fixtures drawn pixel by pixel, and a renderer that records what it was asked.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "resources/ImageDecoder.h"
#include "resources/TexturePixels.h"
#include "support/HeadlessTestBase.h"

namespace enginetest {

inline std::string dejaVuSans() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Every log line while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        id_ = engine::addLogSink([this](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    }
    ~LogCapture() {
        engine::removeLogSink(id_);
        engine::setLogToStderr(true);
    }
    size_t count(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : lines) n += line.find(fragment) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// One drawing call, in world points.
struct DrawCall {
    const engine::Texture2D* texture = nullptr;  // null for solid quads
    engine::Rect texRect;
    bool rotated = false;
    engine::Vec2 corners[4];
    engine::Color4B color;
};

class RecordingRenderer : public engine::Renderer {
public:
    void drawTexturedQuad(const engine::Texture2D* texture, const engine::Rect& texRect, bool rotated,
                          const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
        DrawCall call{texture, texRect, rotated, {corners[0], corners[1], corners[2], corners[3]}, state.color};
        calls.push_back(call);
    }
    void drawSolidQuad(const engine::Vec2 (&corners)[4], const engine::DrawState& state) override {
        DrawCall call{nullptr, {}, false, {corners[0], corners[1], corners[2], corners[3]}, state.color};
        calls.push_back(call);
    }
    void pushClip(const engine::Rect& rect) override { clips.push_back(rect); }
    void popClip() override { ++pops; }
    size_t texturedCount() const {
        size_t n = 0;
        for (const auto& c : calls) n += c.texture != nullptr;
        return n;
    }
    std::vector<DrawCall> calls;
    std::vector<engine::Rect> clips;
    int pops = 0;
};

// A scratch asset root, removed afterwards.
class TempAssets {
public:
    TempAssets() {
        char pattern[] = "/tmp/pellomar-res-XXXXXX";
        root_ = mkdtemp(pattern);
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::FileUtils::getInstance()->setAssetRoot(root_);
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
    }

private:
    std::string root_;
};

// A picture given as rows of characters, one colour per character (`palette` maps them); saved as PNG.
struct Pixel {
    char key;
    engine::Color4B color;
};
inline SDL_Surface* surfaceFromRows(const std::vector<std::string>& rows, const std::vector<Pixel>& palette) {
    int h = int(rows.size()), w = int(rows[0].size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, engine::TexturePixels::kFormat);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c(0, 0, 0, 0);
            for (const Pixel& p : palette)
                if (p.key == rows[y][x]) c = p.color;
            Uint8* px = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            px[0] = c.r; px[1] = c.g; px[2] = c.b; px[3] = c.a;
        }
    return s;
}
inline void savePng(SDL_Surface* surface, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// The colour of a texture pixel (x right, y down).
inline engine::Color4B texel(const engine::Texture2D& texture, int x, int y) {
    SDL_Surface* s = texture.getPixels()->surface;
    const Uint8* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

// The shared headless fixture (375×667 design points, content scale 2), plus draining the texture loader so
// no completion outlives its test.
class EngineTest : public test::HeadlessTestBase {
protected:
    void TearDown() override {
        engine::TextureCache::getInstance()->waitForQueue();
        stepFrames(1);
        HeadlessTestBase::TearDown();
    }
    engine::Scene* scene = nullptr;
    void SetUp() override {
        HeadlessTestBase::SetUp();
        scene = HeadlessTestBase::scene();
    }
};

}  // namespace enginetest
