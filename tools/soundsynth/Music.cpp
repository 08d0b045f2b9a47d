// The two music loops: a small score, a handful of soft voices and a room. Notes that ring past
// the end of the loop wrap to its start and the room runs round the loop twice, so the join is
// exact.

#include "Recipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace soundsynth {

namespace {

struct Note {
    double beat;     // start, beats from the loop start
    double beats;    // length
    int key;         // MIDI note number (69 = A 440); ignored by drums
    double velocity; // 0..1
};

double keyHz(int key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// A voice renders one note of `seconds` held length; it may ring on after it.
using Voice = Buffer (*)(double hz, double seconds, double velocity, Rng& rng);

// Held-note envelope: attack, settle to a sustain level, release after the note ends.
double held(double t, double seconds, double attack, double sustain, double settle, double release) {
    if (t < 0.0) {
        return 0.0;
    }
    double level = t < attack ? std::sin(0.5 * pi * t / attack)
                              : sustain + (1.0 - sustain) * std::exp(-(t - attack) / settle);
    if (t > seconds) {
        level *= std::exp(-(t - seconds) / release);
    }
    return level;
}

// Soft triangle-like lead with a delayed vibrato.
Buffer lead(double hz, double seconds, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds + 0.6)));
    Phase phase, vibrato;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double depth = 0.004 * smoothStep((t - 0.2) / 0.3);
        const double f = hz * (1.0 + depth * std::sin(twoPi * vibrato.advance(5.2)));
        const double wave = harmonics(phase.advance(f), f, {1.0, 0.08, 0.11, 0.03, 0.04, 0.0, 0.02});
        out[i] = velocity * held(t, seconds, 0.02, 0.7, 0.2, 0.12) * wave;
    }
    return out;
}

// Two slightly detuned sines: a warm, slow pad.
Buffer pad(double hz, double seconds, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds + 1.5)));
    Phase a, b;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double wave = harmonics(a.advance(hz * 1.001), hz, {1.0, 0.2}) +
                            harmonics(b.advance(hz * 0.999), hz, {1.0, 0.15, 0.05});
        out[i] = velocity * held(t, seconds, 0.25, 0.85, 0.5, 0.35) * 0.5 * wave;
    }
    return out;
}

// Plucked round bass.
Buffer bass(double hz, double seconds, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds + 0.3)));
    Phase phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double wave = harmonics(phase.advance(hz), hz, {1.0, 0.35, 0.12});
        out[i] = velocity * held(t, seconds, 0.006, 0.0, 0.5, 0.06) * wave;
    }
    return out;
}

// Saw bass whose brightness closes after each attack, as a filter envelope would.
Buffer pulseBass(double hz, double seconds, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds + 0.2)));
    Phase phase;
    std::vector<double> amps(10);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double close = std::exp(-t * 14.0); // each harmonic up closes this much faster
        double fade = 1.0;
        for (std::size_t k = 0; k < amps.size(); ++k) {
            amps[k] = fade / double(k + 1);
            fade *= close;
        }
        out[i] = velocity * held(t, seconds, 0.004, 0.3, 0.12, 0.04) * harmonics(phase.advance(hz), hz, amps);
    }
    return out;
}

// Narrow pulse lead, bright on the attack and mellowing while held.
Buffer pulseLead(double hz, double seconds, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(seconds + 0.4)));
    Phase phase, vibrato;
    std::vector<double> shape(12), amps(12); // a 30 % pulse's harmonic levels
    for (std::size_t k = 0; k < shape.size(); ++k) {
        const double n = double(k + 1);
        shape[k] = std::abs(std::sin(pi * n * 0.3)) / n;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double close = std::exp(-t * 1.5);
        double fade = 1.0;
        for (std::size_t k = 0; k < amps.size(); ++k) {
            amps[k] = shape[k] * fade;
            fade *= close;
        }
        const double f =
            hz * (1.0 + 0.003 * smoothStep((t - 0.25) / 0.2) * std::sin(twoPi * vibrato.advance(5.5)));
        out[i] = velocity * held(t, seconds, 0.01, 0.6, 0.15, 0.1) * harmonics(phase.advance(f), f, amps);
    }
    return out;
}

// Brush on a snare: soft band of noise with a short swish after it.
Buffer brush(double, double, double velocity, Rng& rng) {
    Buffer out(static_cast<std::size_t>(samplesFor(0.35)));
    Svf band, swish;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        const double white = rng.bipolar();
        out[i] = velocity * (band.band(white, 3500.0, 0.6) * attackDecay(t, 0.004, 0.06) +
                             0.25 * swish.band(white, 6000.0, 0.8) * attackDecay(t, 0.02, 0.15));
    }
    return out;
}

// Tuned drum: a few inharmonic membrane modes and a felt thump.
Buffer timpani(double hz, double, double velocity, Rng& rng) {
    Buffer out(static_cast<std::size_t>(samplesFor(1.2)));
    addModes(out, 0, {{hz, 0.35, 1.0}, {hz * 1.5, 0.2, 0.4}, {hz * 1.98, 0.15, 0.25}}, velocity, 1.2);
    Svf thump;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += velocity * 1.5 * thump.low(rng.bipolar(), 300.0) * decay(timeOf(static_cast<int>(i)), 0.02);
    }
    return out;
}

Buffer kick(double, double, double velocity, Rng&) {
    Buffer out(static_cast<std::size_t>(samplesFor(0.4)));
    Phase phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        out[i] = velocity * std::sin(twoPi * phase.advance(48.0 + 80.0 * std::exp(-t / 0.03))) *
                 attackDecay(t, 0.002, 0.14);
    }
    return out;
}

Buffer snare(double, double, double velocity, Rng& rng) {
    Buffer out(static_cast<std::size_t>(samplesFor(0.3)));
    Svf band;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        out[i] = velocity * (1.2 * band.band(rng.bipolar(), 2600.0, 0.7) * attackDecay(t, 0.002, 0.07) +
                             0.4 * std::sin(twoPi * 190.0 * t) * decay(t, 0.04));
    }
    return out;
}

Buffer hat(double, double, double velocity, Rng& rng) {
    Buffer out(static_cast<std::size_t>(samplesFor(0.12)));
    Svf high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(static_cast<int>(i));
        out[i] = velocity * high.high(rng.bipolar(), 7500.0) * attackDecay(t, 0.001, 0.022);
    }
    return out;
}

void play(Buffer& loop, double beatSeconds, const std::vector<Note>& notes, Voice voice, double gain,
          Rng& rng) {
    for (const Note& n : notes) {
        addWrapped(loop, voice(keyHz(n.key), n.beats * beatSeconds, n.velocity, rng),
                   samplesFor(n.beat * beatSeconds), gain);
    }
}

// Schroeder room: four damped combs in parallel, two allpasses in series.
class Room {
public:
    Room() {
        for (std::size_t k = 0; k < combs_.size(); ++k) {
            combs_[k].line.assign(static_cast<std::size_t>(combLengths[k]), 0.0);
        }
        for (std::size_t k = 0; k < passes_.size(); ++k) {
            passes_[k].line.assign(static_cast<std::size_t>(passLengths[k]), 0.0);
        }
    }
    double process(double x) {
        double sum = 0.0;
        for (Comb& c : combs_) {
            const double y = c.line[c.at];
            c.damped += 0.35 * (y - c.damped);
            c.line[c.at] = x + 0.8 * c.damped;
            c.at = (c.at + 1) % c.line.size();
            sum += y;
        }
        double y = 0.25 * sum;
        for (Pass& p : passes_) {
            const double d = p.line[p.at];
            const double v = y + 0.5 * d;
            p.line[p.at] = v;
            p.at = (p.at + 1) % p.line.size();
            y = d - 0.5 * v;
        }
        return y;
    }

private:
    static constexpr std::array<int, 4> combLengths = {1423, 1601, 1777, 1949}; // samples, coprime
    static constexpr std::array<int, 2> passLengths = {347, 113};
    struct Comb {
        std::vector<double> line; // delay line
        std::size_t at = 0;       // read/write position
        double damped = 0.0;      // lowpass state in the feedback: highs die first
    };
    struct Pass {
        std::vector<double> line; // delay line
        std::size_t at = 0;       // read/write position
    };
    std::array<Comb, 4> combs_;  // the decaying echoes
    std::array<Pass, 2> passes_; // smear them into a wash
};

// Adds the room and a gentle top cut. Both run round the loop once to fill, then again for real.
void finishMix(Buffer& mix, double wet, double topHz) {
    Room room;
    OnePole top;
    for (double v : mix) {
        top.low(v + wet * room.process(v), topHz);
    }
    for (double& v : mix) {
        v = top.low(v + wet * room.process(v), topHz);
    }
}

int beatSamples(double beats, double beatSeconds) {
    return samplesFor(beats * beatSeconds);
}

} // namespace

// Menu: C major march at 100 bpm; triangle lead, pad, oom-pah chords, root-fifth bass, timpani, brushes.
Buffer musicMenu() {
    const double beat = 0.6; // s, 100 bpm
    Buffer mix(static_cast<std::size_t>(beatSamples(32, beat)));
    Rng rng(5101);
    const std::vector<Note> melody = {
        {0, 1.5, 72, 0.9},   {1.5, 0.5, 67, 0.7},  {2, 1, 72, 0.8},   {3, 1, 76, 0.85},  // C
        {4, 1.5, 77, 0.9},   {5.5, 0.5, 76, 0.7},  {6, 1, 74, 0.8},   {7, 1, 72, 0.8},   // F
        {8, 1.5, 76, 0.9},   {9.5, 0.5, 74, 0.7},  {10, 1, 72, 0.8},  {11, 1, 67, 0.75}, // C
        {12, 2, 74, 0.9},    {14, 1, 71, 0.75},    {15, 1, 67, 0.7},                     // G
        {16, 1.5, 69, 0.85}, {17.5, 0.5, 71, 0.7}, {18, 1, 72, 0.8},  {19, 1, 76, 0.85}, // Am
        {20, 1.5, 77, 0.9},  {21.5, 0.5, 81, 0.8}, {22, 1, 79, 0.85}, {23, 1, 77, 0.8},  // F
        {24, 1, 76, 0.85},   {25, 1, 72, 0.8},     {26, 1, 74, 0.8},  {27, 1, 77, 0.85}, // C Dm
        {28, 1.5, 74, 0.9},  {29.5, 0.5, 72, 0.7}, {30, 1, 71, 0.8},  {31, 1, 74, 0.75}, // G
    };
    struct Bar {
        std::vector<int> chord; // pad voicing
        std::vector<int> bass;  // on beats 1, 3 (and 4 when given)
    };
    const std::vector<Bar> bars = {
        {{60, 64, 67}, {48, 43}}, {{60, 65, 69}, {41, 48}},     {{60, 64, 67}, {48, 43}},
        {{59, 62, 67}, {43, 50}}, {{60, 64, 69}, {45, 52}},     {{60, 65, 69}, {41, 48}},
        {{60, 64, 67}, {48, 50}}, {{59, 62, 67}, {43, 50, 47}},
    };
    std::vector<Note> chords, stabs, low, drums, brushes;
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b);
        for (int key : bars[b].chord) {
            chords.push_back({at, 3.8, key, 0.5});
            stabs.push_back({at + 1, 0.3, key + 12, 0.5});
            stabs.push_back({at + 3, 0.3, key + 12, 0.45});
        }
        const std::vector<int>& line = bars[b].bass;
        low.push_back({at, 0.9, line[0], 1.0});
        low.push_back({at + 2, 0.9, line[1], 0.85});
        if (line.size() > 2) {
            low.push_back({at + 3, 0.9, line[2], 0.8});
        }
        drums.push_back({at, 1, line[0], b % 4 == 0 ? 0.9 : 0.6});
        for (int k = 0; k < 8; ++k) {
            const bool backbeat = k == 2 || k == 6;
            brushes.push_back({at + 0.5 * k, 0.5, 0, backbeat ? 0.8 : 0.25});
        }
    }
    for (int k = 0; k < 6; ++k) { // the roll into bar one
        brushes.push_back({30.5 + 0.25 * k, 0.25, 0, 0.3 + 0.08 * k});
    }
    play(mix, beat, melody, lead, 0.5, rng);
    play(mix, beat, chords, pad, 0.12, rng);
    play(mix, beat, stabs, lead, 0.07, rng);
    play(mix, beat, low, bass, 0.4, rng);
    play(mix, beat, drums, timpani, 0.3, rng);
    play(mix, beat, brushes, brush, 0.25, rng);
    finishMix(mix, 0.35, 9000.0);
    return mix;
}

// Battle: A minor at 144 bpm; pulse lead, dark pad, eighth-note saw bass, kick, snare, hats, a fill.
Buffer musicBattle() {
    const double beat = 60.0 / 144.0;
    Buffer mix(static_cast<std::size_t>(beatSamples(48, beat)));
    Rng rng(5201);
    const std::vector<Note> melody = {
        {0, .5, 69, .8},     {.5, .5, 69, .7},    {1, .5, 72, .8},   {1.5, .5, 76, .85},
        {2, 1, 74, .8},      {3, 1, 72, .75},     {4, .5, 71, .8},   {4.5, .5, 72, .7},
        {5, .5, 71, .75},    {5.5, .5, 68, .8},   {6, 2, 69, .85},   {8, .5, 69, .8},
        {8.5, .5, 72, .7},   {9, 1, 77, .9},      {10, .5, 76, .8},  {10.5, .5, 74, .7},
        {11, 1, 72, .75},    {12, 1, 71, .85},    {13, 1, 68, .8},   {14, 2, 64, .8},
        {16, .5, 76, .85},   {16.5, .5, 76, .7},  {17, .5, 76, .75}, {17.5, .5, 74, .7},
        {18, 1, 72, .8},     {19, 1, 76, .85},    {20, 1.5, 81, .9}, {21.5, .5, 79, .75},
        {22, 1, 76, .8},     {23, 1, 72, .75},    {24, 1, 77, .85},  {25, .5, 76, .75},
        {25.5, .5, 74, .7},  {26, 1, 69, .75},    {27, 1, 74, .8},   {28, 1, 68, .85},
        {29, 1, 71, .8},     {30, 2, 76, .9},     {32, .5, 72, .8},  {32.5, .5, 74, .75},
        {33, .5, 76, .8},    {33.5, .5, 77, .85}, {34, 1, 76, .8},   {35, 1, 72, .75},
        {36, .5, 74, .8},    {36.5, .5, 76, .75}, {37, .5, 77, .8},  {37.5, .5, 79, .85},
        {38, 1, 77, .8},     {39, 1, 74, .75},    {40, 1, 76, .9},   {41, .5, 74, .75},
        {41.5, .5, 72, .75}, {42, 1, 71, .8},     {43, 1, 68, .8},   {44, 2, 71, .85},
        {46, .5, 76, .7},    {46.5, .5, 74, .7},  {47, .5, 72, .75}, {47.5, .5, 71, .8},
    };
    struct Bar {
        int root;               // bass root
        std::vector<int> chord; // pad voicing
    };
    const std::vector<Bar> bars = {
        {45, {57, 60, 64}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {40, {56, 59, 64}},
        {45, {57, 60, 64}}, {45, {57, 60, 64}}, {38, {57, 62, 65}}, {40, {56, 59, 64}},
        {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}}, {40, {56, 59, 64}},
    };
    std::vector<Note> chords, low, kicks, snares, hats;
    const std::array<int, 8> octave = {0, 0, 12, 0, 0, 0, 12, 0}; // the ostinato's leaps
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double at = 4.0 * double(b);
        for (int key : bars[b].chord) {
            chords.push_back({at, 3.9, key, 0.5});
        }
        for (int k = 0; k < 8; ++k) {
            low.push_back({at + 0.5 * k, 0.4, bars[b].root + octave[static_cast<std::size_t>(k)],
                           k % 2 == 0 ? 0.9 : 0.7});
            hats.push_back({at + 0.5 * k, 0.25, 0, k % 2 == 1 ? 0.5 : 0.3});
        }
        kicks.push_back({at, 1, 0, 1.0});
        kicks.push_back({at + 1.5, 1, 0, 0.6});
        kicks.push_back({at + 2, 1, 0, 0.9});
        if (b + 1 < bars.size()) {
            snares.push_back({at + 1, 1, 0, 0.8});
            snares.push_back({at + 3, 1, 0, 0.8});
        }
    }
    snares.push_back({45, 1, 0, 0.8});
    for (int k = 0; k < 8; ++k) { // fill back into bar one
        snares.push_back({46 + 0.25 * k, 0.25, 0, 0.35 + 0.07 * k});
    }
    play(mix, beat, melody, pulseLead, 0.4, rng);
    play(mix, beat, chords, pad, 0.1, rng);
    play(mix, beat, low, pulseBass, 0.35, rng);
    play(mix, beat, kicks, kick, 0.5, rng);
    play(mix, beat, snares, snare, 0.22, rng);
    play(mix, beat, hats, hat, 0.12, rng);
    finishMix(mix, 0.25, 8000.0);
    return mix;
}

// Mission completed: a bright fanfare in C major at 116 bpm; lead over held chords, bass, timpani.
Buffer musicCompleted() {
    const double beat = 60.0 / 116.0;
    Buffer mix(static_cast<std::size_t>(beatSamples(32, beat)));
    Rng rng(5301);
    const std::vector<Note> melody = {
        {0, .5, 67, .8},  {.5, .5, 67, .7},    {1, .5, 67, .75}, {1.5, .5, 72, .85},  {2, 2, 76, .9},   // C
        {4, .5, 74, .8},  {4.5, .5, 72, .7},   {5, 1, 74, .8},   {6, 2, 79, .9},                        // G
        {8, .5, 77, .8},  {8.5, .5, 76, .7},   {9, 1, 74, .8},   {10, 1, 72, .8},     {11, 1, 69, .75}, // F
        {12, 1, 71, .8},  {13, 1, 74, .8},     {14, 2, 79, .9},                                         // G
        {16, .5, 67, .8}, {16.5, .5, 72, .75}, {17, .5, 76, .8}, {17.5, .5, 79, .85}, {18, 2, 84, .95}, // C
        {20, 1, 81, .85}, {21, 1, 77, .8},     {22, 2, 81, .85},                                        // F
        {24, 1, 79, .85}, {25, 1, 76, .8},     {26, 1, 74, .8},  {27, 1, 71, .75},                      // G
        {28, 3, 72, .9},  {31, 1, 67, .6},                                                              // C
    };
    const std::vector<std::vector<int>> chords = {
        {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67},
        {60, 64, 67}, {60, 65, 69}, {59, 62, 67}, {60, 64, 67},
    };
    const std::array<int, 8> roots = {48, 43, 41, 43, 48, 41, 43, 48};
    std::vector<Note> pads, low, drums;
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const double at = 4.0 * double(b);
        for (int key : chords[b]) {
            pads.push_back({at, 3.8, key, 0.5});
        }
        low.push_back({at, 1.8, roots[b], 1.0});
        low.push_back({at + 2, 1.8, roots[b] + 7, 0.8});
        drums.push_back({at, 1, roots[b], b % 2 == 0 ? 0.9 : 0.6});
        drums.push_back({at + 2, 1, roots[b] + 7, 0.5});
    }
    play(mix, beat, melody, lead, 0.5, rng);
    play(mix, beat, pads, pad, 0.12, rng);
    play(mix, beat, low, bass, 0.4, rng);
    play(mix, beat, drums, timpani, 0.35, rng);
    finishMix(mix, 0.35, 9000.0);
    return mix;
}

// Mission failed: a slow lament in D minor at 80 bpm; a lone lead over a dark pad and a low bass.
Buffer musicFailed() {
    const double beat = 0.75; // s, 80 bpm
    Buffer mix(static_cast<std::size_t>(beatSamples(24, beat)));
    Rng rng(5401);
    const std::vector<Note> melody = {
        {0, 2, 74, .75},  {2, 1, 72, .65}, {3, 1, 69, .65}, // Dm
        {4, 3, 70, .75},  {7, 1, 69, .6},                   // Bb
        {8, 2, 67, .7},   {10, 1, 65, .6}, {11, 1, 64, .6}, // Gm
        {12, 4, 69, .75},                                   // A
        {16, 2, 65, .7},  {18, 1, 64, .6}, {19, 1, 62, .6}, // Dm
        {20, 2, 61, .65}, {22, 2, 62, .7},                  // A Dm
    };
    const std::vector<std::vector<int>> chords = {
        {50, 53, 57}, {50, 53, 58}, {50, 55, 58}, {49, 52, 57}, {50, 53, 57}, {49, 52, 57},
    };
    const std::array<int, 6> roots = {38, 34, 31, 33, 38, 33};
    std::vector<Note> pads, low;
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const double at = 4.0 * double(b);
        for (int key : chords[b]) {
            pads.push_back({at, 3.9, key, 0.5});
        }
        low.push_back({at, 3.8, roots[b], 0.9});
    }
    play(mix, beat, melody, lead, 0.45, rng);
    play(mix, beat, pads, pad, 0.16, rng);
    play(mix, beat, low, bass, 0.4, rng);
    finishMix(mix, 0.45, 6000.0);
    return mix;
}

} // namespace soundsynth
