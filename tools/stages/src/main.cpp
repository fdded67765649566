// pellomar_stages <stage text folder> <asset root> [<output root>]
// Writes the stage maps of both stage modes and the fossil gallery map from the text pictures (to the asset root
// unless another output root is given).
#include <cstdio>

#include "StageMaps.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pellomar_stages <stage text folder> <asset root> [<output root>]\n");
        return 2;
    }
    std::string error;
    if (!stages::writeAllMaps(argv[1], argv[2], argc == 4 ? argv[3] : argv[2], error)) {
        std::fprintf(stderr, "pellomar_stages: %s\n", error.c_str());
        return 1;
    }
    std::printf("stages      %zu maps and the gallery\n", stages::stageFiles().size());
    return 0;
}
