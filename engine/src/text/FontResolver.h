#pragma once
// Font names to font files. The assets ship a small table, fonts/aliases.txt under the asset root, with lines
// "<requested name>\t<absolute font path>" ('#' starts a comment); a name not in the table is looked up
// through the search paths like any other file.

#include <string>
#include <vector>

namespace engine::text {

// The font's absolute path, or "" (logged once per name) when neither the table nor the search paths know it.
std::string resolveFontFile(const std::string& name);

// Parses the alias table's text; exposed for tests. Malformed lines are skipped.
struct AliasEntry {
    std::string name;
    std::string path;
};
std::vector<AliasEntry> parseFontAliases(const std::string& text);

}  // namespace engine::text
