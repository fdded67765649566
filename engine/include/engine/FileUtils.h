#pragma once
// Finding and reading the application's files, and the folder it may write into.
//
// A relative name is looked up under each search path in order, then directly under the asset root, which is
// always tried last (also while no search path is set). Search paths are relative to the asset root unless they
// are absolute. An absolute name is used as it is. Names may hold spaces and subfolders ("Fossil/x.tmx").
// Reads are safe from any thread (the texture loader reads on its own thread).

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder that holds the game's assets; the current directory until set.
    void setAssetRoot(const std::string& dir);
    std::string getAssetRoot() const;

    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;
    void addSearchPath(const std::string& path);

    // The absolute path of the first match, or "" when the file is found nowhere.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file; empty (and one log line) when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Where the application may write (the key-value store lives here), ending in '/'; created when first asked
    // for. Defaults to $XDG_DATA_HOME/<name>/ or ~/.local/share/<name>/, the name being the application's;
    // before the application has named itself, <temporary folder>/unnamed-application/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // The application names its data folder at start.
    void setApplicationName(const std::string& name);

private:
    FileUtils() = default;
    bool readWhole(const std::string& name, std::string& out) const;

    mutable std::mutex mutex_;
    std::string assetRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string applicationName_;
};

}  // namespace engine
