// Frame lists (property lists from sprite-sheet packers) into the sprite-frame cache. A list is taken whole
// or not at all: a malformed list or an undecodable sheet logs one line and adds nothing.

#include <map>
#include <mutex>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/SpriteFrameList.h"
#include "engine/TextureCache.h"
#include "resources/FrameListPrefetch.h"

namespace engine {

namespace {

std::string directoryOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The sheet is named relative to the list's folder; a bare name found elsewhere on the search paths works too.
std::string sheetNameFor(const std::string& listName, const std::string& textureFileName) {
    std::string besideList = directoryOf(listName) + textureFileName;
    if (besideList != textureFileName && FileUtils::getInstance()->isFileExist(besideList)) return besideList;
    return textureFileName;
}

// A sheet whose picture is not shipped (headless asset folders carry lists only): its frames keep their
// names and sizes on a texture without pixels.
Texture2D* sizeOnlySheet(const SpriteFrameList& list, const std::string& name) {
    Size size = list.textureSize;
    if (size.width <= 0.f || size.height <= 0.f) {
        for (const SpriteFrameDescriptor& frame : list.frames) {
            float w = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
            float h = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
            size.width = std::max(size.width, frame.rect.origin.x + w);
            size.height = std::max(size.height, frame.rect.origin.y + h);
        }
    }
    return Texture2D::create(name, int(size.width), int(size.height), nullptr);
}

struct PrefetchStore {
    std::mutex mutex;
    std::map<std::string, SpriteFrameList> lists;
};

// Never destroyed: a loader thread may still be reading a list ahead while the program exits.
PrefetchStore& prefetched() {
    static PrefetchStore* store = new PrefetchStore();
    return *store;
}

bool readList(const std::string& listName, SpriteFrameList& out) {
    if (auto ready = takePrefetchedFrameList(listName)) {
        out = std::move(*ready);
        return true;
    }
    FileUtils& files = *FileUtils::getInstance();
    if (!files.isFileExist(listName)) {
        static std::mutex mutex;
        static std::set<std::string> reported;
        std::lock_guard lock(mutex);
        if (reported.insert(listName).second) log("engine", "missing frame list: %s", listName.c_str());
        return false;
    }
    std::string error;
    auto list = parseSpriteFrameList(files.getStringFromFile(listName), listName, &error);
    if (!list) {
        log("engine", "malformed frame list %s: %s", listName.c_str(), error.c_str());
        return false;
    }
    out = std::move(*list);
    return true;
}

void addFrames(std::unordered_map<std::string, RefPtr<SpriteFrame>>& frames, const SpriteFrameList& list,
               Texture2D* texture) {
    for (const SpriteFrameDescriptor& d : list.frames) {
        SpriteFrame* frame = SpriteFrame::create(texture, d.rect, d.rotated, d.offset, d.originalSize);
        frame->setName(d.name);
        frames[d.name] = frame;
        for (const std::string& alias : d.aliases) frames[alias] = frame;
    }
}

}  // namespace

std::string frameListNameFor(const std::string& pictureName) {
    size_t dot = pictureName.find_last_of('.');
    size_t slash = pictureName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return pictureName + ".plist";
    return pictureName.substr(0, dot) + ".plist";
}

void prefetchFrameList(const std::string& listName) {
    FileUtils& files = *FileUtils::getInstance();
    if (!files.isFileExist(listName)) return;
    auto list = parseSpriteFrameList(files.getStringFromFile(listName), listName);
    if (!list) return;
    std::lock_guard lock(prefetched().mutex);
    prefetched().lists[listName] = std::move(*list);
}

std::optional<SpriteFrameList> takePrefetchedFrameList(const std::string& listName) {
    std::lock_guard lock(prefetched().mutex);
    auto it = prefetched().lists.find(listName);
    if (it == prefetched().lists.end()) return std::nullopt;
    SpriteFrameList list = std::move(it->second);
    prefetched().lists.erase(it);
    return list;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    SpriteFrameList list;
    if (!readList(plist, list)) return;
    std::string sheet = sheetNameFor(plist, list.textureFileName);
    Texture2D* texture = nullptr;
    if (!FileUtils::getInstance()->isFileExist(sheet)) {
        log("engine", "frame list %s: no picture %s, frames carry sizes only", plist.c_str(), sheet.c_str());
        texture = sizeOnlySheet(list, sheet);
    } else {
        texture = TextureCache::getInstance()->addImage(sheet);
        if (!texture) return;  // the texture cache logged why
    }
    addFrames(frames_, list, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("engine", "frame list %s: no texture given", plist.c_str());
        return;
    }
    SpriteFrameList list;
    if (!readList(plist, list)) return;
    addFrames(frames_, list, texture);
}

}  // namespace engine
