/*
 * Turns a requested font name into a file path by way of an alias table that is read on first use
 * and kept for the current asset root. Each request takes a lock, makes sure the table matches the
 * root, then searches for the aliased path or, without an alias, for the name itself. Names that
 * could not be found are remembered so that each is logged once.
 */
#include "text/FontResolver.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::text {

namespace {

constexpr const char* kAliasTable = "fonts/aliases.txt";

// Strips spaces and carriage returns, so files with Windows line ends parse too. Tabs are kept.
std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \r");
    if (begin == std::string::npos) return {};
    size_t end = s.find_last_not_of(" \r");
    return s.substr(begin, end - begin + 1);
}

struct AliasTable {
    std::string loadedForRoot;
    bool loaded = false;
    std::unordered_map<std::string, std::string> paths;
    std::set<std::string> reportedMissing;
    bool tableFound = false;
};

AliasTable& table() {
    static AliasTable instance;
    return instance;
}

// The table belongs to the asset root it was read from; a test that switches roots gets the new one.
void loadTableFor(AliasTable& t, FileUtils& files) {
    std::string root = files.getAssetRoot();
    // A missing table also counts as loaded, so it is not searched for again until the root
    // changes.
    if (t.loaded && t.loadedForRoot == root) return;
    t.loaded = true;
    t.loadedForRoot = root;
    t.paths.clear();
    std::string tablePath = files.fullPathForFilename(kAliasTable);
    t.tableFound = !tablePath.empty();
    if (tablePath.empty()) return;
    // When a name appears twice, the later line wins.
    for (const AliasEntry& entry : parseFontAliases(files.getStringFromFile(tablePath))) t.paths[entry.name] = entry.path;
}

}  // namespace

std::vector<AliasEntry> parseFontAliases(const std::string& text) {
    std::vector<AliasEntry> entries;
    size_t lineStart = 0;
    // The `<=` lets the loop end cleanly without a final newline: for "a\tb" lineEnd is 3 and
    // lineStart becomes 4, past the size.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::string line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // The emptiness test must come before `[0]`. A '#' after leading spaces still marks a
        // comment.
        if (line.empty() || trim(line).empty() || trim(line)[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // Only the first tab separates; later ones stay inside the path.
        AliasEntry entry{trim(line.substr(0, tab)), trim(line.substr(tab + 1))};
        if (!entry.name.empty() && !entry.path.empty()) entries.push_back(std::move(entry));
    }
    return entries;
}

std::string resolveFontFile(const std::string& name) {
    static std::mutex mutex;
    // Guards the shared table and the set of reported names, both of which this call may change.
    std::lock_guard lock(mutex);
    FileUtils& files = *FileUtils::getInstance();
    AliasTable& t = table();
    loadTableFor(t, files);
    std::string path;
    // An alias whose file is not found is not retried under the requested name.
    if (auto it = t.paths.find(name); it != t.paths.end())
        path = files.fullPathForFilename(it->second);
    else
        path = files.fullPathForFilename(name);
    if (path.empty() && t.reportedMissing.insert(name).second) {
        // Without the table a font is looked for under its own name: the line says which file would have helped.
        if (t.tableFound)
            log("font", "missing font file: %s", name.c_str());
        else
            log("font", "missing font file: %s (and no font alias table %s)", name.c_str(), kAliasTable);
    }
    return path;
}

}  // namespace engine::text
