// The two music loops. Both are rendered as wrapping buffers: notes that ring past the loop's end come back in at
// its start, so the last sample runs straight into the first.
#include "Effects.h"

#include <array>
#include <cmath>

namespace sfx {
namespace {

struct Chord {
    int root;                 // MIDI note of the bass
    std::array<int, 3> tones;  // chord tones in the middle register
};

// Deterministic melody: a walk over the chord tones and their neighbours.
class Walker {
public:
    explicit Walker(std::uint32_t seed) : noise_(seed) {}
    int next(const Chord& c, bool onBeat) {
        const double r = (noise_.white() + 1) / 2;
        if (onBeat || r < 0.35) {
            const int tone = c.tones[static_cast<std::size_t>(r * 2.99)] + 12;
            last_ = std::abs(tone - last_) > 7 ? tone + (tone > last_ ? -12 : 12) * (std::abs(tone - last_) > 9) : tone;
        } else {
            static const int scaleSteps[] = {2, -2, 1, -1, 3};
            last_ += scaleSteps[static_cast<int>(r * 4.99)];
        }
        if (last_ < 72) last_ += 12;
        if (last_ > 88) last_ -= 12;
        return last_;
    }

private:
    Noise noise_;
    int last_ = 77;
};

Sound titleTheme() {
    // 16 bars of 4/4 at 120 bpm: 32 s. F - Dm - Bb - C, two bars each, twice; the melody joins the second time.
    const double beat = 0.5;
    const Chord chords[4] = {{41, {65, 69, 72}}, {38, {62, 65, 69}}, {46, {58, 62, 65}}, {48, {60, 64, 67}}};
    Sound s(16 * 4 * beat);
    s.wrap = true;
    Walker melody(2024);
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        const double t0 = bar * 4 * beat;
        // Bass on 1 and 3.
        for (int b : {0, 2}) s.add(t0 + b * beat, 1.2, [n = c.root + (b == 2 ? 7 : 0)](double t) { return 0.55 * bass(t, noteHz(n)); });
        // Marimba arpeggio in eighths, up and back down.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const int n = c.tones[static_cast<std::size_t>(pattern[e])] + (e >= 4 && pattern[e] == 0 ? 12 : 0);
            s.add(t0 + e * beat / 2, 0.9, [n](double t) { return 0.28 * marimba(t, noteHz(n)); });
        }
        // Melody (second half): quarter notes with a few held ones.
        if (bar >= 8)
            for (int b = 0; b < 4; ++b) {
                if (bar % 2 == 1 && b == 3) continue;
                const int n = melody.next(c, b == 0);
                s.add(t0 + b * beat, 1.0, [n](double t) { return 0.36 * marimba(t, noteHz(n)); });
            }
        // Hand drums: low on 1, high on the and-of-2 and on 3, low on 4; shaker on every eighth.
        s.add(t0, 0.4, handDrum(110), 0.5);
        s.add(t0 + 1.5 * beat, 0.3, handDrum(240), 0.35);
        s.add(t0 + 2 * beat, 0.3, handDrum(240), 0.3);
        s.add(t0 + 3 * beat, 0.4, handDrum(150), 0.4);
        if (bar % 4 == 3) s.add(t0 + 3.5 * beat, 0.3, handDrum(280), 0.35);
        for (int e = 0; e < 8; ++e) s.add(t0 + e * beat / 2, 0.08, shaker(static_cast<std::uint32_t>(bar * 8 + e + 1)), e % 2 ? 0.1 : 0.16);
    }
    return s;
}

Sound gameTheme() {
    // 24 bars of 4/4 at 140 bpm: about 41 s. C - Am - F - G, a bar each.
    const double beat = 60.0 / 140;
    const Chord chords[4] = {{36, {60, 64, 67}}, {33, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {59, 62, 67}}};
    Sound s(24 * 4 * beat);
    s.wrap = true;
    Walker lead(77);
    for (int bar = 0; bar < 24; ++bar) {
        const Chord& c = chords[bar % 4];
        const double t0 = bar * 4 * beat;
        for (int e = 0; e < 8; ++e) {  // bouncing bass in eighths: root, octave
            const int n = c.root + (e % 2 ? 12 : 0);
            s.add(t0 + e * beat / 2, 0.35, [n](double t) { return 0.5 * bass(t, noteHz(n)) * std::min(1.0, (0.35 - t) / 0.05); });
        }
        for (int e = 0; e < 8; ++e) {  // offbeat chord plucks
            if (e % 2 == 0) continue;
            for (int n : c.tones) s.add(t0 + e * beat / 2, 0.5, [n](double t) { return 0.12 * pluck(t, noteHz(n)); });
        }
        if (bar >= 4 && (bar < 12 || bar >= 16))  // the lead rests in bars 13..16 for a breather
            for (int e = 0; e < 8; ++e) {
                if ((e == 3 || e == 7) && bar % 2) continue;
                const int n = lead.next(c, e % 4 == 0);
                s.add(t0 + e * beat / 2, 0.5, [n](double t) { return 0.3 * pluck(t, noteHz(n)); });
            }
        for (int b = 0; b < 4; ++b) {
            s.add(t0 + b * beat, 0.4, kick(), b % 2 ? 0.45 : 0.7);
            if (b % 2) s.add(t0 + b * beat, 0.25, snare(static_cast<std::uint32_t>(bar * 4 + b + 7)), 0.4);
        }
        for (int e = 0; e < 8; ++e) s.add(t0 + e * beat / 2, 0.06, shaker(static_cast<std::uint32_t>(900 + bar * 8 + e)), e % 2 ? 0.18 : 0.1);
        if (bar % 8 == 7)
            for (int k = 0; k < 4; ++k) s.add(t0 + (3 + k * 0.25) * beat, 0.2, handDrum(200 + k * 40), 0.35);
    }
    return s;
}

// The encoder pads both ends of an MP3 with a few milliseconds of silence; short fades at the seam turn what would
// be a click into a dip too short to hear.
Sound withSoftSeam(Sound s) {
    fadeEdges(s, 0.008, 0.008);
    return s;
}

}  // namespace

std::vector<NamedSound> music() {
    return {{"BGM_Title", [] { return withSoftSeam(titleTheme()); }}, {"BGM_Game", [] { return withSoftSeam(gameTheme()); }}};
}

}  // namespace sfx
