// The synthesised effects, one function per file name.
#include "Effects.h"

#include <cmath>
#include <memory>

namespace sfx {
namespace {

// Frequency glide from f0 to f1 over `length` seconds, exponential; returns the phase at t.
double glidePhase(double t, double f0, double f1, double length) {
    // The frequency at t is f0 · exp(k · t), which reaches f1 at `length`; 900 to 380 Hz in 0.09 s
    // gives k of about -9.6. Both frequencies must be positive and must differ, since k = 0 would
    // make the phase below 0/0.
    const double k = std::log(f1 / f0) / length;
    const double tt = std::min(t, length);
    // The integral of the frequency, in cycles. Past `length` the pitch holds at f1 and the phase
    // carries on from where the glide ended, so the wave does not jump.
    double phase = f0 * (std::exp(k * tt) - 1) / k;
    if (t > length) phase += f1 * (t - length);
    return 2 * M_PI * phase;
}

Sound plop(double f0, double f1, double length, double click) {
    Sound s(length + 0.05);
    auto noise = std::make_shared<Noise>(7);
    s.add(0, length, [=](double t) {
        return envelope(t, 0.002, 5.0 / length) * std::sin(glidePhase(t, f0, f1, length)) +
               click * noise->white() * std::exp(-t * 400);
    });
    return s;
}

Sound buttonSoft() { return plop(900, 380, 0.09, 0.15); }
Sound buttonClick() { return plop(1500, 700, 0.06, 0.35); }

Sound shot() {
    Sound s(0.5);
    s.add(0, 0.45, [](double t) {  // the band's twang
        // Starts half as high again, at 270 Hz, and settles towards 180 Hz; after 0.1 s it is near
        // 187 Hz, with a 2 % wobble on top.
        const double f = 180 * (1 + 0.5 * std::exp(-t * 25)) * (1 + 0.02 * std::sin(2 * M_PI * 18 * t));
        return envelope(t, 0.001, 9) * (std::sin(2 * M_PI * f * t) + 0.4 * std::sin(4 * M_PI * f * t));
    });
    auto noise = std::make_shared<Noise>(3);
    auto band = std::make_shared<LowPass>(2500);
    s.add(0.02, 0.35, [=](double t) {  // the whoosh
        // Squared below, this is a smooth hump: nothing at either end and the peak at 0.175 s.
        const double amp = std::sin(M_PI * std::min(1.0, t / 0.35));
        return 0.7 * amp * amp * (*band)(noise->white());
    });
    return s;
}

// Each snap gets its own noise seed and filter, so the snaps differ from each other yet come out
// the same on every run.
Sound crack(std::uint32_t seed, double length, double lowCut, int snaps) {
    Sound s(length);
    for (int i = 0; i < snaps; ++i) {
        auto noise = std::make_shared<Noise>(seed + i * 17);
        auto hp = std::make_shared<HighPass>(lowCut);
        // The extra 11 ms on odd snaps makes the gaps uneven: starts at 0, 39, 56, 95 and 112 ms.
        s.add(i * 0.028 + (i % 2) * 0.011, 0.09, [=](double t) {
            // Each snap is 0.12 weaker than the one before. The factor reaches 0.04 at the ninth
            // snap and would turn negative from the tenth.
            return envelope(t, 0.0005, 60 + i * 10) * (*hp)(noise->white()) * (1.0 - i * 0.12);
        });
    }
    return s;
}

Sound breakEgg() { return crack(11, 0.3, 2500, 5); }

Sound crunch() {
    // The lower cut of 600, against 2500 for the egg, leaves more body in the snaps, and the
    // low-passed noise below fills in underneath.
    Sound s = crack(23, 0.4, 600, 6);
    auto noise = std::make_shared<Noise>(5);
    auto lp = std::make_shared<LowPass>(900);
    s.add(0, 0.3, [=](double t) { return 0.6 * envelope(t, 0.002, 12) * (*lp)(noise->white()) * 3; });
    return s;
}

Sound pop() {
    Sound s(0.45);
    auto noise = std::make_shared<Noise>(9);
    auto lp = std::make_shared<LowPass>(3000);
    s.add(0, 0.4, [=](double t) { return envelope(t, 0.001, 14) * (*lp)(noise->white()) * 1.6; });
    s.add(0, 0.15, [](double t) { return 0.8 * envelope(t, 0.001, 30) * std::sin(glidePhase(t, 600, 160, 0.15)); });
    return s;
}

Sound boom(double length, double thumpHz) {
    Sound s(length);
    auto noise = std::make_shared<Noise>(13);
    auto lp = std::make_shared<LowPass>(500);
    auto lp2 = std::make_shared<LowPass>(200);
    s.add(0, length, [=](double t) {
        // Two low-pass filters in a row take away most of the noise's level, which the factor of 6
        // makes up for.
        return envelope(t, 0.002, 3.5 / length * 1.2) * (*lp2)((*lp)(noise->white())) * 6.0;
    });
    s.add(0, length * 0.8, [=](double t) {
        // With 50 Hz and a length of 1.4 s, the thump glides from 110 to 30 Hz in 0.84 s, then
        // holds 30 Hz until 1.12 s.
        return envelope(t, 0.002, 5 / length) * std::sin(glidePhase(t, thumpHz * 2.2, thumpHz * 0.6, length * 0.6));
    });
    return s;
}

Sound thunder() {
    Sound s(1.3);
    auto noise = std::make_shared<Noise>(31);
    auto hp = std::make_shared<HighPass>(800);
    s.add(0, 0.35, [=](double t) {  // the electric crackle
        // The sign of a sine gives a 90 Hz square wave at ±0.4. The crackle beside it swells
        // between 0.2 and 1 of its level 35 times a second.
        const double buzz = (std::sin(2 * M_PI * 90 * t) > 0 ? 1 : -1) * 0.4;
        return envelope(t, 0.001, 9) * ((*hp)(noise->white()) * (0.6 + 0.4 * std::sin(2 * M_PI * 35 * t)) + buzz);
    });
    Sound rumble = boom(1.2, 40);
    // Mixes the boom in 4000 samples late, so the crackle is heard first. Both bounds are needed,
    // as the shifted boom may run past the end of `s`; what does is dropped.
    for (std::size_t i = 0; i < rumble.samples.size() && i + 4000 < s.samples.size(); ++i) s.samples[i + 4000] += 0.8f * rumble.samples[i];
    return s;
}

Sound moveUp() {
    Sound s(0.8);
    s.add(0, 0.75, [](double t) {
        // A half sine is 0 at both ends, so the sound swells in and out without a click. At the
        // peak the exponential glide is at about 402 Hz, the geometric mean of 180 and 900.
        const double amp = std::sin(M_PI * t / 0.75);
        return 0.6 * amp * std::sin(glidePhase(t, 180, 900, 0.75));
    });
    auto noise = std::make_shared<Noise>(41);
    auto lp = std::make_shared<LowPass>(1800);
    s.add(0, 0.75, [=](double t) { return 0.5 * std::sin(M_PI * t / 0.75) * (*lp)(noise->white()); });
    return s;
}

Sound warning() {
    Sound s(1.9);
    for (int i = 0; i < 4; ++i) {
        // The beeps alternate 880, 660, 880, 660 Hz. Each lasts 0.34 s of a 0.45 s step, which
        // leaves 0.11 s of silence between them.
        const double f = i % 2 ? 660 : 880;
        s.add(i * 0.45, 0.34, [f](double t) {
            // The first three odd harmonics of a square wave; the ramps below, 10 ms in and 20 ms
            // out, keep the beep's edges from clicking.
            const double sq = std::sin(2 * M_PI * f * t) + std::sin(6 * M_PI * f * t) / 3 + std::sin(10 * M_PI * f * t) / 5;
            return std::min(1.0, t / 0.01) * std::min(1.0, (0.34 - t) / 0.02) * sq * 0.7;
        });
    }
    return s;
}

Sound rumble() {
    Sound s(1.4);
    auto noise = std::make_shared<Noise>(51);
    auto lp = std::make_shared<LowPass>(120);
    s.add(0, 1.4, [=](double t) {
        const double swell = std::sin(M_PI * t / 1.4);
        return swell * (*lp)(noise->white()) * 5.0;
    });
    // Three kicks at 0.15, 0.55 and 0.95 s, each stronger than the last: 0.35, 0.55, 0.75.
    for (int i = 0; i < 3; ++i) s.add(0.15 + i * 0.4, 0.4, kick(), 0.35 + 0.2 * i);
    return s;
}

Sound footfall() {
    Sound s = boom(1.1, 45);
    s.add(0, 0.5, kick(), 1.2);
    return s;
}

Sound siren() {
    Sound s(1.4);
    // The pitch sweeps, so the phase is summed sample by sample; this relies on one call per
    // sample, in order. A lambda's by-value captures are const, hence the shared pointer.
    auto phase = std::make_shared<double>(0.0);
    s.add(0, 1.4, [phase](double t) {
        // The offset of -π/2 starts the sweep at its lowest, 500 Hz; it peaks at 1200 Hz after
        // about 0.36 s and is nearly back down when the sound ends.
        const double f = 850 + 350 * std::sin(2 * M_PI * 1.4 * t - M_PI / 2);
        *phase += 2 * M_PI * f / kRate;
        const double rotor = 0.65 + 0.35 * std::sin(2 * M_PI * 16 * t);
        return std::min(1.0, t / 0.05) * std::min(1.0, (1.4 - t) / 0.1) * rotor * (std::sin(*phase) + 0.2 * std::sin(2 * *phase));
    });
    return s;
}

Sound whirleyHit() {
    Sound s(0.75);
    s.add(0, 0.2, [](double t) { return envelope(t, 0.001, 18) * std::sin(glidePhase(t, 420, 140, 0.2)); });
    auto phase = std::make_shared<double>(0.0);
    s.add(0.12, 0.5, [phase](double t) {  // squawk
        const double f = 700 + 250 * std::sin(2 * M_PI * 9 * t);
        *phase += 2 * M_PI * f / kRate;
        double v = 0;
        // Six harmonics at 1/k of the level approximate a sawtooth, for a harsher voice than a
        // plain sine.
        for (int k = 1; k <= 6; ++k) v += std::sin(k * *phase) / k;
        return 0.5 * std::min(1.0, t / 0.02) * std::exp(-t * 5) * v;
    });
    return s;
}

Sound inchyPop() {
    Sound s(0.4);
    s.add(0, 0.06, [](double t) { return envelope(t, 0.001, 40) * std::sin(glidePhase(t, 400, 1600, 0.06)); });
    // The bell enters 20 ms before the pop is over, so the two run together.
    s.add(0.04, 0.35, [](double t) { return 0.6 * bell(t, 1568); });
    return s;
}

Sound chime() {
    Sound s(1.3);
    const int notes[] = {84, 88, 91, 96};
    // Each later note is shorter by its delay, so all four end together at 1.3 s.
    for (int i = 0; i < 4; ++i) s.add(i * 0.07, 1.3 - i * 0.07, [n = notes[i]](double t) { return 0.5 * bell(t, noteHz(n)); });
    return s;
}

Sound fanfare() {
    Sound s(2.6);
    const struct {
        double at, len;
        int note;
    } notes[] = {{0, 0.14, 60}, {0.16, 0.14, 64}, {0.32, 0.14, 67}, {0.48, 0.3, 72}, {0.82, 0.14, 67}, {0.98, 1.1, 72}};
    for (const auto& n : notes) {
        // The extra 0.3 s leaves room for a tail after the note's own length. The last note then
        // ends at 2.38 s, inside the 2.6 s of the sound.
        s.add(n.at, n.len + 0.3, [n](double t) { return brass(t, noteHz(n.note), n.len); });
        s.add(n.at, n.len + 0.3, [n](double t) { return 0.5 * brass(t, noteHz(n.note - 12), n.len); });
    }
    // Three more voices and the kick come in at 0.98 s with the long last note, turning it into a
    // chord.
    for (int n : {64, 67, 76}) s.add(0.98, 1.5, [n](double t) { return 0.4 * brass(t, noteHz(n), 1.1); });
    for (int i = 0; i < 6; ++i) s.add(i * 0.16, 0.2, snare(100 + i), 0.25);
    s.add(0.98, 0.6, kick(), 0.8);
    return s;
}

Sound gameOver() {
    Sound s(2.6);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) s.add(i * 0.42, 0.7, [n = notes[i]](double t) { return brass(t, noteHz(n - 12), 0.36); });
    // The last, long note wobbles down.
    auto phase = std::make_shared<double>(0.0);
    // Starts at 1.26 s, the next step of the 0.42 s beat, and ends at 2.56 s.
    s.add(1.26, 1.3, [phase](double t) {
        // Sinks 3 % a second, about 4 % by the end, with a 2 % wobble six times a second.
        const double f = noteHz(52) * (1 - 0.03 * t) * (1 + 0.02 * std::sin(2 * M_PI * 6 * t));
        *phase += 2 * M_PI * f / kRate;
        double v = 0;
        for (int k = 1; k <= 6; ++k) v += std::sin(k * *phase) / k;
        return 0.6 * std::min(1.0, t / 0.03) * std::min(1.0, (1.3 - t) / 0.4) * v;
    });
    return s;
}

}  // namespace

// The entries hold functions, not finished sounds; `boom` needs a lambda because it takes
// arguments. Mind the similar names: "SE_Explosion" is `pop`, while "SE_Explode" is the long
// `boom`.
std::vector<NamedSound> effects() {
    return {
        {"SE_Button_1", buttonSoft},     {"SE_Button", buttonClick},       {"SE_Shot", shot},
        {"SE_BreakEgg", breakEgg},       {"SE_Explosion", pop},            {"SE_Explode", [] { return boom(1.4, 50); }},
        {"SE_Break", crunch},            {"SE_Thunderbolt", thunder},      {"SE_MoveUp", moveUp},
        {"SE_Warning", warning},         {"SE_Footfallrumble", rumble},    {"SE_Footfall", footfall},
        {"SE_Whirleysiren", siren},      {"SE_WhirleyHit", whirleyHit},    {"SE_Inchypop", inchyPop},
        {"SE_Chime", chime},             {"SE_StageClear", fanfare},       {"SE_Gameover", gameOver},
    };
}

}  // namespace sfx
