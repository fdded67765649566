#pragma once
// Small helpers every screen and board leans on: frame animations, the screen metrics by which layouts adapt
// to tall phones, tablets and the banner ad, random numbers, text and number conversions, the gray switch
// for sprites and a few geometry functions. Positions and sizes are design points; the frame is the screen
// in pixels.

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Animate;
class Node;
class Sprite;
}  // namespace engine

class RKMachine {
public:
    // One stateless instance, made on first use and never freed; every operation below is static.
    static RKMachine* getInstanse();

    // A frame animation of the cached frames format % first .. format % last (missing ones are skipped).
    static engine::Animate* createAnimate(const std::string& format, int first, int last, float delay);

    // --- Screen metrics ------------------------------------------------------------------------------------
    // The reference screen the layouts are drawn for, 375 x 667.
    static engine::Size getStandardScreenSize();
    // Frame height / (frame width x 667 / 375): 1 on a 16:9 screen, more on taller phones.
    static float getDeviceScale();
    // The visible height, a little less (x 0.961) on tall phones.
    static float getVisibleHeight();
    // The height kept free for the banner ad.
    static float getAdHeight();

    // --- Sprites and nodes ---------------------------------------------------------------------------------
    static void setGrayShaderforSprite(engine::Sprite* sprite);
    static void clearGrayShaderforSprite(engine::Sprite* sprite);
    static void removeSpriteAndCleanUp(engine::Node* sprite);
    // A solid layer of the rectangle on `parent`, with z-order and tag both `z`.
    static void drawDebugRect(const engine::Rect& rect, const engine::Color4B& color, engine::Node* parent, int z);
    // Extremes of the nodes' positions; 0 for an empty list.
    static float getMaxPosXOfArr(std::vector<engine::Node*> nodes);
    static float getMaxPosYOfArr(std::vector<engine::Node*> nodes);
    static float getMinPosXOfArr(std::vector<engine::Node*> nodes);
    static float getMinPosYOfArr(std::vector<engine::Node*> nodes);
    // Whether `b` touches the swinging sprite `a` (a rope end rotating about its top).
    static bool detectCollisionBetweenTwoOscillateSprites(engine::Node* a, engine::Node* b);

    // --- Random numbers --------------------------------------------------------------------------------------
    // |lo + draw % (hi - lo + 1)| of the game's random source: never negative. An empty range gives lo.
    static int getRandIntRange(int lo, int hi);
    // One of 0.00, 0.01, ..., 0.99.
    static float getRandFloatRange_0_1();
    // Upper bound first: in [trunc(low), trunc(low) + trunc(high - low) - 1]. An empty range gives trunc(low).
    static int getRandomInt(float high, float low);

    // --- Text, numbers, time ----------------------------------------------------------------------------
    // Pieces between delimiters; a trailing delimiter adds no empty piece, an empty text gives none.
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string getStringFromInt(int value);
    static std::string getStringFromLongLong(long long value);
    static int getIntFromString(const char* text);
    static long getLongFromString(const char* text);
    static float getFloatFromString(const char* text);
    static std::string getStringFromBool(bool value);
    // "true" or "TRUE" exactly, or a number above 0.
    static bool getBoolFromeString(const char* text);
    // Calendar seconds since the epoch, from the engine's clock.
    static std::time_t getRealTime();

private:
    RKMachine() = default;
};
