#pragma once
// Building blocks for the sound synthesiser: random numbers, oscillators, filters, envelopes and the
// buffer operations every recipe ends with. Plain double arithmetic only, so a seed gives the same
// samples on every run.

#include <cstdint>
#include <utility>
#include <vector>

namespace soundsynth {

inline constexpr int sampleRate = 44100;
inline constexpr double pi = 3.14159265358979323846;
inline constexpr double twoPi = 2.0 * pi;

using Buffer = std::vector<double>;

int samplesFor(double seconds);
double timeOf(int sample);

// splitmix64: small, fast, and its output is ours to map (no library distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                      // [0, 1)
    double bipolar();                      // [-1, 1)
    double range(double low, double high); // [low, high)

private:
    std::uint64_t state_; // generator state
};

// White noise that repeats every `period` samples, so loops built from it close on themselves.
class LoopNoise {
public:
    LoopNoise(int period, std::uint64_t seed);
    double at(int sample) const;

private:
    std::vector<double> table_; // one period of noise, [-1, 1)
};

// Phase accumulator in cycles [0, 1).
class Phase {
public:
    double advance(double hz);

private:
    double phase_ = 0.0; // cycles
};

// Band-limited-by-construction harmonic tone: amplitudes[k] is the level of harmonic k + 1. Harmonics
// above 18 kHz fade out instead of folding back.
double harmonics(double phase, double fundamentalHz, const std::vector<double>& amplitudes);

// Trapezoidal state-variable filter: stays stable while its cutoff is swept every sample.
class Svf {
public:
    struct Out {
        double low, band, high; // band is normalised to unity gain at the centre
    };
    Out process(double x, double hz, double q);
    double low(double x, double hz, double q = 0.7071) { return process(x, hz, q).low; }
    double band(double x, double hz, double q) { return process(x, hz, q).band; }
    double high(double x, double hz, double q = 0.7071) { return process(x, hz, q).high; }

private:
    double ic1_ = 0.0, ic2_ = 0.0; // integrator states
};

// One-pole lowpass, for smoothing control signals and gentle tone shaping.
class OnePole {
public:
    double low(double x, double hz);

private:
    double y_ = 0.0; // last output
};

// Leaky integrator of white noise: a brown (-6 dB/octave) rumble source, RMS about 0.12 (close to
// white noise lowpassed at 1 kHz, so the two mix at like weights).
class BrownNoise {
public:
    double next(double white);

private:
    double y_ = 0.0; // integrator state
};

// Envelopes. t in seconds; before 0 every envelope is 0.
double decay(double t, double tau);
double attackDecay(double t, double attack, double tau);
double smoothStep(double x); // 0 below 0, 1 above 1, smooth between

// Piecewise-linear curve through (time, value) points; flat beyond the ends.
class Curve {
public:
    struct Point {
        double t, v; // seconds, value
    };
    explicit Curve(std::vector<Point> points) : points_(std::move(points)) {}
    double at(double t) const;

private:
    std::vector<Point> points_; // sorted by time
};

// Smooth random wobble that repeats every `periodSeconds`: a few sines at whole cycles per period
// with random phases. Output roughly [-1, 1].
class Wobble {
public:
    Wobble(double periodSeconds, int lowestCycles, int highestCycles, std::uint64_t seed);
    double at(double t) const;

private:
    double period_; // seconds
    struct Partial {
        double cycles, phase, amplitude; // per period, radians, share of the total
    };
    std::vector<Partial> partials_; // slowest first
};

// A damped sine: the building block of struck things (wood, metal, the body of a shot).
struct Mode {
    double hz, tau, amplitude; // frequency, decay time in seconds, level
};
void addModes(Buffer& out, int start, const std::vector<Mode>& modes, double gain, double seconds);

// A short burst of band-passed noise: a grain of debris, a crackle, a spark. Lasts about 6 tau.
void addGrain(Buffer& out, int start, double tau, double centreHz, double q, double gain, Rng& rng);
// The same with its length and centre drawn from rng, in that order. (Two draws inside one call's
// arguments would run in whatever order the compiler picks, and the sound would differ by compiler.)
void addRandomGrain(Buffer& out, int start, double tauLow, double tauHigh, double hzLow, double hzHigh,
                    double q, double gain, Rng& rng);

void addAt(Buffer& out, const Buffer& src, int start, double gain = 1.0);
// Adds src with its tail wrapped around the end of out, for seamless loops.
void addWrapped(Buffer& out, const Buffer& src, int start, double gain = 1.0);
double peak(const Buffer& b);
// Cubic (Catmull-Rom) read between samples; 0 outside the buffer.
double sampleAt(const Buffer& b, double position);
double softClip(double x, double drive); // tanh shaped, unity slope for small x at drive 1
// Scales to a peak of 1 and rounds the peaks off: a spiky sound gets louder at the same peak.
void saturate(Buffer& b, double drive);

// A loop rendered with a warm-up lead-in (filters and echoes settle) and an overrun past the end
// that is crossfaded into the start. Recipes make every source repeat with the loop length, so the
// crossfade joins two nearly identical signals.
class LoopRender {
public:
    LoopRender(double seconds, double warmSeconds = 0.5, double fadeSeconds = 0.05);
    int total() const { return warm_ + length_ + fade_; }
    int length() const { return length_; }
    double seconds() const { return length_ / double(sampleRate); }
    int loopSample(int i) const { return i - warm_; }      // sample index relative to the loop start
    double time(int i) const { return timeOf(i - warm_); } // negative during the warm-up
    double position(int i) const;                          // 0..1 through the loop, wraps
    int sampleOf(double loopTime) const { return warm_ + samplesFor(loopTime); } // buffer index
    Buffer close(const Buffer& rendered) const;

private:
    int length_; // samples in the loop
    int warm_;   // samples rendered before the loop start
    int fade_;   // samples rendered after the end and crossfaded into the start
};

// Last steps for every sound: remove DC, fade the edges (one-shots only), normalise to -1 dBFS.
void finishOneShot(Buffer& b, double fadeInSeconds, double fadeOutSeconds);
void finishLoop(Buffer& b);

} // namespace soundsynth
