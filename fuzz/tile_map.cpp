// Tile maps from map text, with the inline tilesets and layer encodings (CSV, base64, zlib, gzip) they carry.
#include "FuzzSupport.h"
#include "engine/TmxMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    std::string error;
    auto map = engine::TmxMapInfo::createWithXML(fuzzing::textOf(data, size), "", 2.f, &error);
    if (map) (void)map->getMapSizeInPoints();
    return 0;
}
