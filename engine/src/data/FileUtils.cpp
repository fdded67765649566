/*
 * Resolves asset names to files, reads them whole, and picks and creates the folder the program
 * writes to. The existence check and both readers go through fullPathForFilename, so they agree on
 * which file a name means. Asset root, search paths, writable path and application name are shared
 * state behind mutex_; the lookup copies what it needs under the lock and touches the disk after
 * releasing it.
 */
#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The error_code overload makes a missing file or a denied folder come back as false instead of
// throwing.
bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Tries XDG_DATA_HOME, then HOME, then the temp folder; a variable set to an empty string counts
// as unset. With HOME=/home/me and the name "demo" the result is /home/me/.local/share/demo.
std::string defaultWritablePath(const std::string& applicationName) {
    if (applicationName.empty()) return (fs::temp_directory_path() / "unnamed-application").string();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return (fs::path(xdg) / applicationName).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local/share" / applicationName).string();
    return (fs::temp_directory_path() / applicationName).string();
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& dir) {
    std::lock_guard lock(mutex_);
    assetRoot_ = dir;
}

std::string FileUtils::getAssetRoot() const {
    std::lock_guard lock(mutex_);
    return assetRoot_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::string root;
    {
        std::lock_guard lock(mutex_);
        searchPaths_ = paths;
        root = assetRoot_;
    }
    // A folder the game looks in that is not there hides every file in it: said once a folder.
    std::error_code ec;
    // Relative search paths hang off the asset root, or the current directory when no root is set,
    // exactly as fullPathForFilename resolves them.
    const fs::path base = root.empty() ? fs::current_path(ec) : fs::absolute(root, ec);
    for (const std::string& path : paths) {
        const fs::path folder = fs::path(path).is_absolute() ? fs::path(path) : base / path;
        if (fs::is_directory(folder, ec)) continue;
        static std::mutex reportedMutex;
        static std::set<std::string> reported;
        std::lock_guard lock(reportedMutex);
        // insert().second is true only for a folder not yet reported; normalizing first makes
        // "a/./b" and "a/b" one entry.
        if (reported.insert(folder.lexically_normal().string()).second)
            log("engine", "missing asset folder: %s", folder.lexically_normal().string().c_str());
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::addSearchPath(const std::string& path) {
    std::lock_guard lock(mutex_);
    searchPaths_.push_back(path);
}

// Returns "" when nothing matches. Search paths are tried in order and the first hit wins, so an
// earlier folder overrides a later one; the root itself comes last. With root /g and paths {"hd"},
// "a.png" is looked for at /g/hd/a.png, then /g/a.png.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    fs::path asked(name);
    if (asked.is_absolute()) return isRegularFile(asked) ? asked.lexically_normal().string() : "";

    std::string rootText;
    std::vector<std::string> paths;
    {
        std::lock_guard lock(mutex_);
        rootText = assetRoot_;
        paths = searchPaths_;
    }
    std::error_code ec;
    fs::path root = rootText.empty() ? fs::current_path(ec) : fs::absolute(rootText, ec);
    for (const std::string& searchPath : paths) {
        fs::path base = fs::path(searchPath).is_absolute() ? fs::path(searchPath) : root / searchPath;
        fs::path candidate = base / asked;
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    fs::path candidate = root / asked;
    if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("engine", "file not found: %s", name.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail bit on buffer, not on in, so it still counts as read and yields
    // empty text.
    if (!in && !in.eof()) {
        log("engine", "cannot read file: %s", path.c_str());
        return false;
    }
    out = std::move(buffer).str();
    return true;
}

// A missing file and an empty one both give ""; isFileExist tells them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    return readWhole(name, text) ? text : std::string();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes;
    if (!readWhole(name, bytes)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        std::lock_guard lock(mutex_);
        dir = writablePath_.empty() ? defaultWritablePath(applicationName_) : writablePath_;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log("engine", "cannot create the data folder %s: %s", dir.c_str(), ec.message().c_str());
    // Callers append a file name directly, so the slash is part of the contract, even when
    // creating the folder failed.
    return withTrailingSlash(dir);
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writablePath_ = dir;
}

void FileUtils::setApplicationName(const std::string& name) {
    std::lock_guard lock(mutex_);
    applicationName_ = name;
}

}  // namespace engine
