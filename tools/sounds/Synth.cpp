/*
 * Builds sounds from decaying sine partials and filtered noise, then saves them as 16-bit mono
 * WAV. A voice is a function of the time since its note began; Sound::add samples it and mixes by
 * plain addition, so a busy buffer may exceed 1. writeWav scales the peak back at the end, so
 * gains count only relative to each other within one sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace sfx {

// Calls the voice in time order, which the noise-based drums need because their generators and
// filters advance with each call. With wrap, positions past the end are taken modulo the length:
// in a 32 s loop, a 0.9 s note at 31.75 s puts its last 0.65 s at the start.
void Sound::add(double start, double duration, const std::function<double(double)>& voice, double gain) {
    const long n = static_cast<long>(samples.size());
    const long first = std::lround(start * kRate), count = std::lround(duration * kRate);
    for (long i = 0; i < count; ++i) {
        long at = first + i;
        if (wrap) at %= n;
        if (at < 0 || at >= n) continue;
        samples[static_cast<std::size_t>(at)] += static_cast<float>(gain * voice(double(i) / kRate));
    }
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A xorshift step, repeatable for a given seed. The seed must not be zero, which maps to itself.
// The result lies from -1 up to just below 1.
double Noise::white() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xffff) / 32768.0 - 1.0;
}

LowPass::LowPass(double hz) : a(1.0 - std::exp(-2.0 * M_PI * hz / kRate)) {}

double envelope(double t, double attack, double decayRate) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decayRate);
}

double marimba(double t, double hz) {
    const double w = 2 * M_PI * hz * t;
    return envelope(t, 0.002, 7) * (std::sin(w) + 0.3 * std::sin(4 * w) * std::exp(-t * 30) + 0.1 * std::sin(10 * w) * std::exp(-t * 80));
}

double pluck(double t, double hz) {
    const double w = 2 * M_PI * hz * t;
    double v = 0;
    for (int k = 1; k <= 5; ++k) v += std::sin(k * w) / k * std::exp(-t * (4 + 6 * k));
    return envelope(t, 0.003, 3) * v;
}

double bass(double t, double hz) {
    const double w = 2 * M_PI * hz * t;
    return envelope(t, 0.004, 4) * (std::sin(w) + 0.35 * std::sin(2 * w) + 0.1 * std::sin(3 * w));
}

// Upper harmonics swell in later: at 12.5 ms bright is 0.25, which puts the first harmonic at half
// strength and the seventh below 1 %. The release begins at length, so it is heard only if the
// mixed duration runs beyond that.
double brass(double t, double hz, double length) {
    const double w = 2 * M_PI * hz * t * (1 + 0.004 * std::sin(2 * M_PI * 5.5 * t));
    double v = 0;
    const double bright = std::min(1.0, t / 0.05);
    for (int k = 1; k <= 7; ++k) v += std::sin(k * w) / k * std::pow(bright, k * 0.5);
    const double release = t > length ? std::exp(-(t - length) * 18) : 1.0;
    return std::min(1.0, t / 0.02) * release * v * 0.6;
}

double bell(double t, double hz) {
    const double w = 2 * M_PI * hz * t;
    return envelope(t, 0.001, 3) * (std::sin(w) + 0.5 * std::sin(2.76 * w) * std::exp(-t * 2) +
                                     0.25 * std::sin(5.4 * w) * std::exp(-t * 5) + 0.15 * std::sin(8.9 * w) * std::exp(-t * 9));
}

std::function<double(double)> kick() {
    return [](double t) {
        // Integral of the frequency 45 + 75 exp(-30 t): the pitch glides from 120 Hz down towards
        // 45 Hz.
        const double phase = 2 * M_PI * (45 * t + (120 - 45) / 30.0 * (1 - std::exp(-30 * t)));
        return envelope(t, 0.001, 11) * std::sin(phase);
    };
}

std::function<double(double)> handDrum(double hz) {
    // Behind a shared_ptr the const lambda can advance the generator, and copies of the returned
    // function share it.
    auto noise = std::make_shared<Noise>(static_cast<std::uint32_t>(hz * 13));
    return [hz, noise](double t) {
        const double f = hz * (1 + 0.25 * std::exp(-t * 40));
        return envelope(t, 0.001, 22) * (std::sin(2 * M_PI * f * t) + 0.25 * noise->white() * std::exp(-t * 90));
    };
}

std::function<double(double)> shaker(std::uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto hp = std::make_shared<HighPass>(6000);
    return [noise, hp](double t) { return envelope(t, 0.006, 70) * (*hp)(noise->white()); };
}

std::function<double(double)> snare(std::uint32_t seed) {
    auto noise = std::make_shared<Noise>(seed);
    auto hp = std::make_shared<HighPass>(1500);
    return [noise, hp](double t) {
        return envelope(t, 0.001, 25) * (0.8 * (*hp)(noise->white()) + 0.4 * std::sin(2 * M_PI * 190 * t));
    };
}

// Makes the first and last samples exactly 0; in a clip shorter than the fades, both ramps hit the
// same samples.
void fadeEdges(Sound& s, double inSeconds, double outSeconds) {
    const std::size_t n = s.samples.size();
    const std::size_t in = static_cast<std::size_t>(inSeconds * kRate), out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < n; ++i) s.samples[i] *= float(i) / in;
    for (std::size_t i = 0; i < out && i < n; ++i) s.samples[n - 1 - i] *= float(i) / out;
}

void writeWav(const Sound& s, const std::string& path) {
    float peak = 0;
    for (float v : s.samples) peak = std::max(peak, std::fabs(v));
    // The loudest sample lands near 29163 of 32767; silence keeps scale 1 instead of dividing by
    // zero.
    const double scale = peak > 0 ? 0.89 / peak : 1.0;  // the loudness pass evens the set out later
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "pellomar_sfx: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.samples.size() * 2);
    out.write("RIFF", 4);
    // 36 bytes lie between this field and the samples: 4 for WAVE, 24 for the fmt chunk, 8 for the
    // data header.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float v : s.samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767))));
}

}  // namespace sfx
