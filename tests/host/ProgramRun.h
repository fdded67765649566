#pragma once
// Runs build/bin/pellomar in a scratch folder and collects what it did.

#include <string>
#include <vector>

namespace hosttest {

struct ProgramResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    bool timedOut = false;  // stopped by the time limit
    std::string out;
    std::string err;
};

// A scratch folder that is removed with the object.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// The program, run with `args` in `workDir`, `stdinText` on its standard input; stopped after `timeLimitSeconds`
// when that is not 0.
ProgramResult runPellomar(const std::vector<std::string>& args, const std::string& workDir,
                          const std::string& stdinText = "", unsigned timeLimitSeconds = 0);

// An asset root for the demo: the repository's assets when they are there, with a font alias table that
// points the demo's font at a system font, so labels exist whatever the art looks like.
std::string demoAssetRoot(const ScratchDir& scratch);

// A copy of the repository's asset folder (folders made, files linked) without `missing`, a file or a folder
// below it; with `replacement` given, `missing` is a copy of that file instead.
std::string mirroredAssets(const ScratchDir& scratch, const std::string& missing,
                           const std::string& replacement = "");

// Every file below the repository's asset folder, relative to it, sorted.
std::vector<std::string> assetFiles();

}  // namespace hosttest
