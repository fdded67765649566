/*
 * Reads the quoted includes of a source tree and reports those that break the floor order or close
 * a loop. readIncludes() turns each include into file, line and target, with both paths relative
 * to the root, and the two checks work on that list alone without touching the disk. The first
 * folder of a path decides its floor. Loops are searched twice, between files and between folders,
 * because folders can form a loop where no files do. Both checks return ready lines of text, and
 * an empty list means nothing was found.
 */
#include "layout/IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace layout {

namespace {

bool isSource(const fs::path& path) { return path.extension() == ".h" || path.extension() == ".cpp"; }

// Null for a folder that is not in the list, which brokenFloors() reports as having no floor. The
// pointer is into the caller's floors.
const Floor* floorOf(std::span<const Floor> floors, std::string_view folder) {
    for (const Floor& floor : floors) {
        if (floor.folder == folder) return &floor;
    }
    return nullptr;
}

// Where a file's quoted include is looked for, first to last.
std::vector<fs::path> searchFolders(const fs::path& root, const std::string& file) {
    const fs::path own = (root / file).parent_path();
    // The order matters: the first folder that has the file wins. For engine files the root is
    // left out, so "host/H.h" there cannot land on the game's host folder.
    if (folderOf(file) == "engine") return {own, root / "engine/src", root / "engine/include"};
    return {root, root / "engine/include"};
}

std::string resolve(const fs::path& root, const std::string& file, const std::string& named) {
    for (const fs::path& folder : searchFolders(root, file)) {
        const fs::path candidate = folder / named;
        // Cleaning the path of "..", and making it relative to the root, gives a file one name
        // however it was included. Otherwise one file could become two nodes and hide a loop.
        if (fs::is_regular_file(candidate)) return fs::relative(fs::weakly_canonical(candidate), root).generic_string();
    }
    // Found nowhere, as with a library's header in quotes. readIncludes() drops such an include.
    return "";
}

using Graph = std::map<std::string, std::set<std::string>>;

// Depth first; a step back onto the path walked so far closes a loop.
class LoopFinder {
public:
    // Keeps a reference, so the graph must outlive the finder.
    explicit LoopFinder(const Graph& graph) : graph_(graph) {}

    std::vector<std::string> loops(const char* kind) {
        kind_ = kind;
        // The map is sorted, so a loop is reported from the first of its names reached: "services
        // -> state -> services" even if state's include was read first.
        for (const auto& [node, _] : graph_) {
            if (!done_.contains(node)) visit(node);
        }
        return found_;
    }

private:
    void visit(const std::string& node) {
        path_.push_back(node);
        const auto edges = graph_.find(node);
        if (edges != graph_.end()) {
            for (const std::string& next : edges->second) {
                // If `next` is on the current path, the loop is the part from there on. With the
                // path A, B, C and next = A the line reads "A -> B -> C -> A"; a lead-in before A
                // is left out.
                const auto onPath = std::find(path_.begin(), path_.end(), next);
                if (onPath != path_.end()) {
                    std::string line = std::string(kind_) + " loop:";
                    for (auto step = onPath; step != path_.end(); ++step) line += " " + *step + " ->";
                    found_.push_back(line + " " + next);
                } else if (!done_.contains(next)) {
                    visit(next);
                }
            }
        }
        path_.pop_back();
        // A finished node is not walked again. This keeps the search short, but loops that share
        // nodes may not all get a line of their own; a graph with a loop still gives at least one.
        done_.insert(node);
    }

    const Graph& graph_;
    const char* kind_ = "";
    std::vector<std::string> path_;
    std::set<std::string> done_;
    std::vector<std::string> found_;
};

}  // namespace

// Without a slash, find() gives npos and the whole path is returned.
std::string folderOf(std::string_view path) { return std::string(path.substr(0, path.find('/'))); }

std::vector<Include> readIncludes(const fs::path& root, std::span<const Floor> floors) {
    // The match starts at the line's beginning, so an include behind // does not count, and
    // neither does one in angle brackets.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<fs::path> files;
    for (const Floor& floor : floors) {
        const fs::path folder = root / floor.folder;
        // A missing folder is passed over in silence, so a caller that needs each floor to be read
        // has to check that itself.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
        }
    }
    // The file system lists folders in no fixed order. Sorting gives the same report on each
    // machine, which tests comparing whole texts rely on.
    std::sort(files.begin(), files.end());

    std::vector<Include> includes;
    for (const fs::path& path : files) {
        const std::string file = fs::relative(path, root).generic_string();
        std::ifstream in(path);
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, kInclude)) continue;
            const std::string target = resolve(root, file, match[1].str());
            if (!target.empty()) includes.push_back({file, line, target});
        }
    }
    return includes;
}

std::vector<std::string> brokenFloors(const std::vector<Include>& includes, std::span<const Floor> floors) {
    std::vector<std::string> broken;
    for (const Include& include : includes) {
        const std::string from = folderOf(include.file);
        const std::string to = folderOf(include.target);
        // Includes inside one folder are free, even if that folder has no floor.
        if (from == to) continue;
        const std::string where = include.file + ":" + std::to_string(include.line) + " includes " + include.target;
        const Floor* lower = floorOf(floors, from);
        const Floor* upper = floorOf(floors, to);
        if (lower == nullptr || upper == nullptr) {
            broken.push_back(where + ": " + (lower == nullptr ? from : to) + " has no floor");
        } else if (upper->level >= lower->level) {
            // An equal level is refused too: common and bridge both sit on floor 1, so neither may
            // include the other.
            broken.push_back(where + ": " + from + " (floor " + std::to_string(lower->level) + ") never includes " +
                             to + " (floor " + std::to_string(upper->level) + ")");
        }
    }
    return broken;
}

std::vector<std::string> includeLoops(const std::vector<Include>& includes) {
    Graph files;
    Graph folders;
    for (const Include& include : includes) {
        files[include.file].insert(include.target);
        const std::string from = folderOf(include.file);
        const std::string to = folderOf(include.target);
        // An edge from a folder to itself would be reported as a loop for each folder whose files
        // include one another.
        if (from != to) folders[from].insert(to);
    }
    std::vector<std::string> loops = LoopFinder(files).loops("file");
    // state/A.h -> services/S.h -> state/B.h is no loop of files, yet state and services depend on
    // each other. Only this second search finds that.
    for (std::string& line : LoopFinder(folders).loops("folder")) loops.push_back(std::move(line));
    return loops;
}

}  // namespace layout
