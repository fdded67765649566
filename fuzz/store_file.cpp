// The key-value store opened on a file of any content: it reads what it can, moves aside what it cannot, and
// takes a write either way.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FuzzSupport.h"
#include "engine/KeyValueStore.h"

namespace {
std::string scratchFolder() {
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellomar-fuzz-store-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quietLog();
    const std::string folder = scratchFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) std::filesystem::remove(entry, ignored);
    const std::string path = folder + "/store.sqlite";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    auto store = engine::KeyValueStore::open(path);
    (void)store->toJson();
    (void)store->getIntegerForKey("best_score");
    store->setIntegerForKey("best_score", 1);
    if (store->getIntegerForKey("best_score") != 1) __builtin_trap();
    return 0;
}
