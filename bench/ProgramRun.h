#pragma once
// Runs the desktop program next to the benchmark binary as a child process and reports what it cost.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

struct ProgramCost {
    bool ran = false;  // exited with status 0
    double cpuSeconds = 0;   // user + system, all threads
    double wallSeconds = 0;
    long peakKilobytes = 0;  // resident
};

// build/<preset>/bin/pellomar, beside this binary.
inline std::string programBesideMe() {
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
    return path.substr(0, path.rfind('/')) + "/pellomar";
}

// A scratch folder under /tmp (removed by the caller).
inline std::string makeScratch() {
    char pattern[] = "/tmp/pellomar-bench-XXXXXX";
    return mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

// The program with `args`, its output thrown away.
inline ProgramCost runProgram(const std::vector<std::string>& args) {
    const std::string program = programBesideMe();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProgramCost cost;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return cost;
    cost.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cost.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.peakKilobytes = usage.ru_maxrss;
    return cost;
}

// Ten simulated minutes of the endless game as a script: a shot every 1.5 s sweeping across the wall, and every
// fourth tap where the results' retry button stands, so a lost game is played again.
inline void writeTenMinutesOfPlay(const std::string& path) {
    std::ofstream script(path);
    script << "frames 30\n";
    for (int frame = 30, i = 0; frame < 60 * 600; frame += 90, ++i) {
        if (i % 4 == 3) {
            script << "tap 187.5 250\n";
        } else {
            script << "tap " << 40 + (i * 53) % 300 << " 500\n";
        }
        script << "frames 88\n";
    }
    script << "quit\n";
}

}  // namespace bench
