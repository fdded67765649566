// Frame lists (property lists of sprite sheets), formats 0 to 3.
#include "FuzzSupport.h"
#include "engine/SpriteFrameList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    std::string error;
    (void)engine::parseSpriteFrameList(fuzzing::textOf(data, size), "fuzz.plist", &error);
    return 0;
}
