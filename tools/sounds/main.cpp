// pellomar_sfx <out dir>: writes <name>.wav for every synthesised effect and both music loops.
#include "Effects.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellomar_sfx <out dir>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const auto& list : {sfx::effects(), sfx::music()})
        for (const auto& sound : list) {
            const sfx::Sound s = sound.make();
            sfx::writeWav(s, (dir / (sound.name + ".wav")).string());
            std::printf("%-22s %6.2f s\n", sound.name.c_str(), s.seconds());
        }
    return 0;
}
