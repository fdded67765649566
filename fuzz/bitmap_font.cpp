// Bitmap font descriptions (the text .fnt form).
#include "FuzzSupport.h"
#include "engine/BMFontData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    std::string error;
    (void)engine::parseBMFont(fuzzing::textOf(data, size), &error);
    return 0;
}
