/*
 * Writes a Tiled gallery map and registers the sprite frames that go with it. fragmentPicture and
 * fragmentFileX derive a name and a position from a fragment's number, galleryMapXml turns them
 * into tiles and objects, and writeGalleryMap saves the text and adds the frames. The fixture's
 * SetUp has to run first, since addFrame reads the content scale set there.
 */
#include "support/GalleryMap.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/HeadlessTestBase.h"

namespace test {

std::string fragmentPicture(int k) {
    char name[32];
    // Three fragments make a fossil: k = 5 gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, so
    // "fossil_02_2.png".
    std::snprintf(name, sizeof name, "fossil_%02d_%d.png", (k - 1) / 3 + 1, (k - 1) % 3 + 1);
    return name;
}

float fragmentFileX(int k) { return 70.f + 130.f * static_cast<float>(k - 1); }

std::string galleryMapXml(const GalleryMapSpec& sketch) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"82\" height=\"13\" "
           "tilewidth=\"74\" tileheight=\"74\" infinite=\"0\">\n"
        << " <tileset firstgid=\"1\" name=\"fragments\" tilewidth=\"74\" tileheight=\"74\" tilecount=\""
        << sketch.count + 1 << "\" columns=\"1\">\n";
    // Tile ids start at 0 but gids at 1, so an object with gid k shows tile k - 1.
    for (int k = 1; k <= sketch.count; ++k) {
        xml << "  <tile id=\"" << k - 1 << "\"><properties><property name=\"fileName\" value=\"" << fragmentPicture(k)
            << "\"/></properties></tile>\n";
    }
    // The last tile names no picture.
    xml << "  <tile id=\"" << sketch.count << "\"><properties><property name=\"note\" value=\"none\"/></properties></tile>\n"
        << " </tileset>\n";
    if (sketch.withFossilGroup) {
        xml << " <objectgroup id=\"1\" name=\"Fossil\">\n";
        for (int k = 1; k <= sketch.count; ++k) {
            xml << "  <object id=\"" << k << "\" gid=\"" << k << "\" x=\"" << fragmentFileX(k)
                << "\" y=\"459\" width=\"148\" height=\"148\"/>\n";
            if (sketch.withNamelessTiles && k % 3 == 0) {
                // The 1000 offset keeps these ids apart from the fragments' own while count is at
                // most 1000. With 45 fragments, k = 3 gives id 1003, gid 46 and x 390.
                xml << "  <object id=\"" << 1000 + k << "\" gid=\"" << sketch.count + 1 << "\" x=\"" << fragmentFileX(k) + 60
                    << "\" y=\"459\" width=\"148\" height=\"148\"/>\n";
            }
        }
        xml << " </objectgroup>\n";
    } else {
        xml << " <objectgroup id=\"1\" name=\"Other\"/>\n";
    }
    xml << "</map>\n";
    return xml.str();
}

void writeGalleryMap(const std::string& assetRoot, const GalleryMapSpec& sketch) {
    std::filesystem::create_directories(std::filesystem::path(assetRoot) / "Fossil");
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(std::filesystem::path(assetRoot) / "Fossil" / "Fossil_select.tmx") << galleryMapXml(sketch);
    for (int k = 1; k <= sketch.count; ++k) {
        HeadlessTestBase::addFrame(fragmentPicture(k), 32, 32);
        const std::string picture = fragmentPicture(k);
        HeadlessTestBase::addFrame(picture.substr(0, picture.find('.')) + "_blur.png", 40, 40);
    }
}

}  // namespace test
