// Damaged and hostile picture files: each is refused before a decoder sees it, quickly, with a reason, and
// the texture cache logs one line naming the file.

#include <gtest/gtest.h>

#include <SDL2/SDL_thread.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "data/TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "resources/PictureCheck.h"
#include "resources/TexturePixels.h"

using namespace engine;

namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
    const std::string text = datatest::readText(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A decoder that spins is a test failure, not a test run that never ends. `why` gets the reason of a failure.
std::shared_ptr<TexturePixels> decodeWithin(const std::string& path, int& width, int& height,
                                            std::string* why = nullptr) {
    auto done = std::async(std::launch::async, [&] {
        auto pixels = decodeImageFile(path, width, height);
        if (why) *why = takeImageDecodeError();
        SDL_TLSCleanup();  // a thread SDL did not start keeps the decoder's message until told, as the loader's do
        return pixels;
    });
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "decoding " << path << " did not end";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return done.get();
}

TEST(PictureCheck, DamagedFilesAreRefusedWithAReason) {
    struct Case {
        const char* file;
        const char* reasonPart;
    };
    const Case cases[] = {
        // The chunk after the header claims 512 MB: the decoder would spin on it.
        {"damaged/chunk_length.png", "runs past the end"},
        // A 23-byte file named .png that another decoder would take for a 30000 x 30000 picture.
        {"damaged/pnm_named.png", "not a PNG"},
        // Sound structure, a size no sheet has.
        {"damaged/huge_declared.png", "more than 4096"},
        // Sound structure, pixel data that does not inflate: the decoder's own error, whatever its words.
        {"damaged/bad_pixels.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int width = -1, height = -1;
        std::string why;
        auto pixels = decodeWithin(datatest::fixturePath(c.file), width, height, &why);
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.reasonPart), std::string::npos) << why;
    }
}

TEST(PictureCheck, SoundPictureDecodesAsTheFormatItsNameSays) {
    int width = 0, height = 0;
    auto pixels = decodeWithin(datatest::fixturePath("damaged/tiny.png"), width, height);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);

    // The same bytes named as a JPEG are not decoded as a PNG.
    datatest::TempDir dir;
    const std::string renamed = dir.write("tiny.jpg", datatest::readText(datatest::fixturePath("damaged/tiny.png")));
    std::string why;
    EXPECT_EQ(decodeWithin(renamed, width, height, &why), nullptr);
    EXPECT_NE(why.find("not a JPEG"), std::string::npos) << why;
    EXPECT_EQ(pictureFormatForName("a/B.PNG"), PictureFormat::Png);
    EXPECT_EQ(pictureFormatForName("a.png/sheet"), PictureFormat::Unknown);
}

// Every cut and every single flipped byte of a sound file is either refused or decodes to its declared size.
TEST(PictureCheck, CutsAndFlippedBytesNeverReadPastTheFile) {
    const std::vector<uint8_t> good = bytesOf(datatest::fixturePath("damaged/tiny.png"));
    ASSERT_TRUE(checkPicture(good, PictureFormat::Png).ok);
    for (size_t length = 0; length < good.size(); ++length) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(checkPicture(cut, PictureFormat::Png).ok) << "cut at " << length;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x20;
        std::string error;
        auto pixels = decodeImageBytes(flipped, PictureFormat::Png, &error);
        if (pixels) {
            EXPECT_EQ(pixels->surface->w, 4) << "byte " << at;
        } else {
            EXPECT_FALSE(error.empty()) << "byte " << at;
        }
    }
}

TEST(PictureCheck, JpegFrameHeaderSizeIsHeldToTheLimit) {
    // Start of image, then a frame header declaring 5000 x 16.
    const std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x0b, 0x08, 0x00, 0x10, 0x13, 0x88,
                                       0x01, 0x01, 0x11, 0x00};
    const PictureCheck check = checkPicture(jpeg, PictureFormat::Jpeg);
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.error.find("5000x16"), std::string::npos) << check.error;
    EXPECT_TRUE(checkPicture(jpeg, PictureFormat::Jpeg, 8192).ok);
}

TEST(PictureCheck, TextureCacheLogsOneLineNamingTheFileAndWhy) {
    datatest::LogCapture logs;
    FileUtils::getInstance()->setAssetRoot(datatest::fixturePath("damaged"));
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("chunk_length.png"), nullptr);
    EXPECT_EQ(cache->addImage("chunk_length.png"), nullptr);
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("chunk_length.png"), std::string::npos) << logs.lines[0];
    EXPECT_NE(logs.lines[0].find("runs past the end"), std::string::npos) << logs.lines[0];
    TextureCache::destroyInstance();
    FileUtils::getInstance()->setAssetRoot("");
}

}  // namespace
