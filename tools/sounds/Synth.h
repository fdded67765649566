// A tiny additive synthesiser: mono float buffers, a few voices, filters and a WAV writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;

struct Sound {
    std::vector<float> samples;
    bool wrap = false;  // loops: what rings past the end comes back in at the start

    explicit Sound(double seconds = 0) : samples(static_cast<std::size_t>(seconds * kRate), 0.0f) {}
    double seconds() const { return double(samples.size()) / kRate; }
    // Adds voice(t) for t in [0, duration) starting at time start (seconds).
    void add(double start, double duration, const std::function<double(double)>& voice, double gain = 1.0);
};

double noteHz(int midi);

class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed) {}
    double white();

private:
    std::uint32_t state_;
};

// One-pole filters for shaping noise.
struct LowPass {
    double a, y = 0;
    explicit LowPass(double hz);
    double operator()(double x) { return y += a * (x - y); }
};
struct HighPass {
    LowPass low;
    explicit HighPass(double hz) : low(hz) {}
    double operator()(double x) { return x - low(x); }
};

double envelope(double t, double attack, double decayRate);  // linear attack then exponential decay

// Instruments used by the effects and the music.
double marimba(double t, double hz);
double pluck(double t, double hz);
double bass(double t, double hz);
double brass(double t, double hz, double length);
double bell(double t, double hz);
std::function<double(double)> kick();
std::function<double(double)> handDrum(double hz);
std::function<double(double)> shaker(std::uint32_t seed);
std::function<double(double)> snare(std::uint32_t seed);

void fadeEdges(Sound& s, double inSeconds, double outSeconds);
void writeWav(const Sound& s, const std::string& path);

}  // namespace sfx
