/*
 * Runs a program as a child process for tests and prepares the folders it works in. A run passes
 * its input and output through hidden files in the working folder: input is written before the
 * fork, the child redirects its standard streams to the files, and the parent reads them back once
 * the child has ended. The two asset builders both fill "assets" inside a ScratchDir, mostly with
 * symbolic links, so the tree they return lives no longer than that object.
 */
#include "host/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hosttest {

namespace fs = std::filesystem;

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "pellomar-host-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so path_ can be set only after it
    // succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error_code, remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code error;
    fs::remove_all(path_, error);
}

void ScratchDir::write(const std::string& name, const std::string& text) const {
    // A name may hold subfolders: "a/b.txt" makes "a" first, since ofstream creates no folders.
    fs::create_directories(fs::path(file(name)).parent_path());
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string ScratchDir::read(const std::string& name) const {
    // A file that can't be opened reads as an empty string, not an error.
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// A cross-built program runs under its emulator ("qemu-aarch64 -L /"), named at configure time.
static std::vector<std::string> emulatorWords() {
    std::vector<std::string> words;
    std::istringstream line(PELLOMAR_PROGRAM_EMULATOR);
    for (std::string word; line >> word;) words.push_back(word);
    return words;
}

ProgramResult runPellomar(const std::vector<std::string>& args, const std::string& workDir,
                          const std::string& stdinText, unsigned timeLimitSeconds) {
    const std::string program = std::string(PELLOMAR_BINARY_DIR) + "/bin/pellomar";
    const std::string inPath = workDir + "/.stdin", outPath = workDir + "/.stdout", errPath = workDir + "/.stderr";
    std::ofstream(inPath, std::ios::binary) << stdinText;

    const pid_t child = fork();
    if (child == 0) {
        // The stream paths are opened after this, so a relative workDir would be resolved a second
        // time from inside itself; pass an absolute one.
        if (chdir(workDir.c_str()) != 0) _exit(127);
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (timeLimitSeconds > 0) alarm(timeLimitSeconds);  // the alarm outlives exec and ends a program that hangs
        // With no emulator words the program itself becomes argv[0]; with "qemu-aarch64 -L /" it
        // is argv[3], and execvp looks up the emulator on PATH.
        std::vector<std::string> words = emulatorWords();
        words.push_back(program);
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers refer to the strings in words, so words must be complete before this loop
        // and stay unchanged until execvp.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ProgramResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        // A child that failed before or at exec shows up as status 127; one ended by a signal
        // keeps the default -1.
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.timedOut = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    }
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        return buffer.str();
    };
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

std::string demoAssetRoot(const ScratchDir& scratch) {
    // Links to the repository's asset folders (no copying), and a fonts folder of our own.
    const fs::path root = fs::path(scratch.path()) / "assets";
    fs::create_directories(root / "fonts");
    const fs::path repositoryAssets = fs::path(PELLOMAR_SOURCE_DIR) / "assets";
    std::error_code error;
    if (fs::is_directory(repositoryAssets, error)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(repositoryAssets, error)) {
            // The fonts folder is already a real one here; linking it would put the alias file
            // into the repository.
            if (entry.path().filename() == "fonts") continue;
            fs::create_symlink(entry.path(), root / entry.path().filename(), error);
        }
    }
    std::ofstream(root / "fonts" / "aliases.txt", std::ios::trunc)
        << "fonts/PoetsenOne-Regular.ttf\t/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n";
    return root.string();
}

std::string mirroredAssets(const ScratchDir& scratch, const std::string& missing, const std::string& replacement) {
    const fs::path source = fs::path(PELLOMAR_SOURCE_DIR) / "assets";
    const fs::path root = fs::path(scratch.path()) / "assets";
    fs::create_directories(root);
    // A folder is visited before its contents, so the parent of each link already exists.
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), source);
        if (relative == fs::path(missing)) {
            // Without this the walk would go on into the skipped folder and fail to link files
            // whose parent was never made.
            if (it->is_directory()) it.disable_recursion_pending();
            if (!replacement.empty()) fs::copy_file(replacement, root / relative);
            continue;
        }
        if (it->is_directory()) {
            fs::create_directories(root / relative);
        } else {
            fs::create_symlink(it->path(), root / relative);
        }
    }
    return root.string();
}

std::vector<std::string> assetFiles() {
    const fs::path source = fs::path(PELLOMAR_SOURCE_DIR) / "assets";
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), source).string());
    }
    // Directory iteration order is unspecified; sorting makes the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace hosttest
