/*
 * Building blocks for synthesised sound: seeded noise, oscillators, filters, envelopes, mixing
 * into buffers and the final clean-up. Layers are summed as doubles without a limit, and the
 * finishing functions at the end bring the peak to a fixed level. Equal seeds and an equal order
 * of calls give equal random numbers. Filters, phases and generators carry state from one sample
 * to the next, so separate voices need separate objects, fed in time order. Loops join either
 * because their material is periodic or through LoopRender's crossfade.
 */
#include "Dsp.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace soundsynth {

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * sampleRate));
}

double timeOf(int sample) {
    return sample / double(sampleRate);
}

std::uint64_t Rng::next() {
    // SplitMix64: the state steps by an odd constant, so it passes through all 2^64 values before
    // repeating, and the shifts and multiplications scramble it.
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // The top 53 bits fill a double's mantissa exactly, giving values from 0 up to but not
    // including 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Rng::bipolar() {
    return 2.0 * uniform() - 1.0;
}

double Rng::range(double low, double high) {
    return low + (high - low) * uniform();
}

// At least one entry is kept, because at() divides by the table size.
LoopNoise::LoopNoise(int period, std::uint64_t seed) : table_(static_cast<std::size_t>(std::max(period, 1))) {
    Rng rng(seed);
    for (double& v : table_) {
        v = rng.bipolar();
    }
}

double LoopNoise::at(int sample) const {
    const int n = static_cast<int>(table_.size());
    // The second modulo handles negative samples: with n = 5, sample -2 gives -2, then 3, then 3.
    return table_[static_cast<std::size_t>(((sample % n) + n) % n)];
}

double Phase::advance(double hz) {
    phase_ += hz / sampleRate;
    // Subtracting the floor keeps the phase in one cycle even when hz is negative or above the
    // sample rate. The value returned is the one after the step.
    phase_ -= std::floor(phase_);
    return phase_;
}

double harmonics(double phase, double fundamentalHz, const std::vector<double>& amplitudes) {
    // sin((n+1)x) = 2 cos(x) sin(nx) - sin((n-1)x): one sine and one cosine for the whole series.
    const double x = twoPi * phase;
    const double twoCos = 2.0 * std::cos(x);
    double previous = 0.0;        // sin((n-1)x)
    double current = std::sin(x); // sin(nx)
    double sum = 0.0;
    for (std::size_t k = 0; k < amplitudes.size(); ++k) {
        const double hz = double(k + 1) * fundamentalHz;
        if (hz >= 18000.0) {
            break;
        }
        // Partials fade out between 14 and 18 kHz, so a gliding pitch does not switch them off
        // with a click; at 16 kHz the factor is 0.5.
        const double keep = hz > 14000.0 ? 1.0 - smoothStep((hz - 14000.0) / 4000.0) : 1.0;
        sum += amplitudes[k] * keep * current;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

Svf::Out Svf::process(double x, double hz, double q) {
    // The tangent below grows without bound at half the sample rate, so the cutoff is held beneath
    // it.
    const double fc = std::clamp(hz, 5.0, 0.45 * sampleRate);
    const double g = std::tan(pi * fc / sampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    // Low, band and high outputs add up to the input. Scaling the band by k gives it unit gain at
    // the centre frequency whatever q is.
    return {v2, k * v1, x - k * v1 - v2};
}

double OnePole::low(double x, double hz) {
    const double a = 1.0 - std::exp(-twoPi * std::clamp(hz, 1.0, 0.45 * sampleRate) / sampleRate);
    y_ += a * (x - y_);
    return y_;
}

double BrownNoise::next(double white) {
    // The leak keeps it from wandering off; the gain brings it back to about unit range.
    y_ = 0.995 * y_ + 0.02 * white;
    return y_;
}

double decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

double attackDecay(double t, double attack, double tau) {
    if (t < 0.0) {
        return 0.0;
    }
    // With a zero attack this branch is never taken, which avoids dividing by zero. The quarter
    // sine ends at 1, where the decay begins.
    if (t < attack) {
        return std::sin(0.5 * pi * t / attack);
    }
    return std::exp(-(t - attack) / tau);
}

double smoothStep(double x) {
    const double c = std::clamp(x, 0.0, 1.0);
    return c * c * (3.0 - 2.0 * c);
}

double Curve::at(double t) const {
    assert(!points_.empty());
    if (t <= points_.front().t) {
        return points_.front().v;
    }
    for (std::size_t i = 1; i < points_.size(); ++i) {
        // Points must be in ascending time. The strict comparison means a.t <= t < b.t, so the
        // division is never by zero, and two points at the same time make a jump to the later
        // one's value.
        if (t < points_[i].t) {
            const Point& a = points_[i - 1];
            const Point& b = points_[i];
            return a.v + (b.v - a.v) * (t - a.t) / (b.t - a.t);
        }
    }
    return points_.back().v;
}

Wobble::Wobble(double periodSeconds, int lowestCycles, int highestCycles, std::uint64_t seed)
    : period_(periodSeconds) {
    Rng rng(seed);
    double total = 0.0;
    // Whole numbers of cycles per period make the curve repeat exactly. The lowest count must be
    // at least 1, since the amplitude is divided by it.
    for (int c = lowestCycles; c <= highestCycles; ++c) {
        const double amplitude = rng.range(0.5, 1.0) / c; // slower partials dominate
        partials_.push_back({double(c), rng.range(0.0, twoPi), amplitude});
        total += amplitude;
    }
    for (Partial& p : partials_) {
        // Amplitudes now sum to 1, so at() stays within -1 to 1.
        p.amplitude /= total;
    }
}

double Wobble::at(double t) const {
    double sum = 0.0;
    for (const Partial& p : partials_) {
        sum += p.amplitude * std::sin(twoPi * p.cycles * t / period_ + p.phase);
    }
    return sum;
}

void addModes(Buffer& out, int start, const std::vector<Mode>& modes, double gain, double seconds) {
    const int count = samplesFor(seconds);
    for (int i = 0; i < count; ++i) {
        const int at = start + i;
        if (at < 0) {
            continue;
        }
        if (at >= static_cast<int>(out.size())) {
            break;
        }
        // Time counts from the strike, not from the buffer's start, so a negative start enters the
        // ringing part-way through its decay.
        const double t = timeOf(i);
        double sum = 0.0;
        for (const Mode& m : modes) {
            sum += m.amplitude * std::exp(-t / m.tau) * std::sin(twoPi * m.hz * t);
        }
        out[static_cast<std::size_t>(at)] += gain * sum;
    }
}

void addGrain(Buffer& out, int start, double tau, double centreHz, double q, double gain, Rng& rng) {
    Svf filter;
    // After six time constants the envelope is down to about 0.25 percent, so the cut is hardly
    // audible.
    const int count = samplesFor(6.0 * tau);
    for (int i = 0; i < count; ++i) {
        // Drawn before the bounds check, so a grain uses up the same count of random numbers
        // wherever it lands and later sounds do not change.
        const double white = rng.bipolar();
        const int at = start + i;
        if (at < 0 || at >= static_cast<int>(out.size())) {
            continue;
        }
        // A 0.1 ms rise keeps even the sharpest grain from being a bare one-sample step.
        out[static_cast<std::size_t>(at)] +=
            gain * filter.band(white, centreHz, q) * attackDecay(timeOf(i), 0.0001, tau);
    }
}

void addRandomGrain(Buffer& out, int start, double tauLow, double tauHigh, double hzLow, double hzHigh,
                    double q, double gain, Rng& rng) {
    // Separate statements fix the order of the two draws; as call arguments their order would be
    // unspecified.
    const double tau = rng.range(tauLow, tauHigh);
    const double hz = rng.range(hzLow, hzHigh);
    addGrain(out, start, tau, hz, q, gain, rng);
}

void addAt(Buffer& out, const Buffer& src, int start, double gain) {
    for (std::size_t i = 0; i < src.size(); ++i) {
        const long at = long(start) + long(i);
        if (at >= 0 && at < long(out.size())) {
            out[static_cast<std::size_t>(at)] += gain * src[i];
        }
    }
}

void addWrapped(Buffer& out, const Buffer& src, int start, double gain) {
    const long n = long(out.size());
    if (n == 0) {
        return;
    }
    for (std::size_t i = 0; i < src.size(); ++i) {
        // With n = 100 and start = 95, source sample 10 lands at 5. A source longer than the loop
        // overlaps itself.
        const long at = ((long(start) + long(i)) % n + n) % n;
        out[static_cast<std::size_t>(at)] += gain * src[i];
    }
}

double peak(const Buffer& b) {
    double p = 0.0;
    for (double v : b) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

double sampleAt(const Buffer& b, double position) {
    const long i = static_cast<long>(std::floor(position));
    const double f = position - double(i);
    auto at = [&](long k) { return k < 0 || k >= long(b.size()) ? 0.0 : b[static_cast<std::size_t>(k)]; };
    const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Catmull-Rom cubic through four neighbours: it gives p1 at f = 0 and p2 at f = 1, and
    // positions outside the buffer read as silence.
    return p1 +
           0.5 * f * (p2 - p0 + f * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + f * (3.0 * (p1 - p2) + p3 - p0)));
}

double softClip(double x, double drive) {
    // Quiet samples pass almost unchanged, while loud ones level off at 1 / drive, for example 0.5
    // for a drive of 2.
    return std::tanh(drive * x) / drive;
}

void saturate(Buffer& b, double drive) {
    const double p = peak(b);
    if (p <= 0.0) {
        return;
    }
    for (double& v : b) {
        // Dividing by the peak makes the distortion independent of the input level. The new peak
        // is tanh(drive), about 0.96 for a drive of 2.
        v = std::tanh(drive * v / p);
    }
}

LoopRender::LoopRender(double seconds, double warmSeconds, double fadeSeconds)
    : length_(samplesFor(seconds)), warm_(samplesFor(warmSeconds)), fade_(samplesFor(fadeSeconds)) {
    assert(fade_ < length_);
}

double LoopRender::position(int i) const {
    // Sample warm_ maps to position 0; the warm-up before it and the tail after the loop wrap to
    // the matching places in the cycle.
    const double p = double(i - warm_) / length_;
    return p - std::floor(p);
}

Buffer LoopRender::close(const Buffer& rendered) const {
    assert(static_cast<int>(rendered.size()) == total());
    Buffer out(rendered.begin() + warm_, rendered.begin() + warm_ + length_);
    for (int j = 0; j < fade_; ++j) {
        const double w = (j + 0.5) / fade_;
        const auto at = static_cast<std::size_t>(j);
        // The loop's head starts out mostly as the tail rendered just past its end, so the last
        // sample runs on into the first. With a fade of 4 samples, w is 0.125, 0.375, 0.625 and
        // 0.875.
        out[at] = w * out[at] + (1.0 - w) * rendered[static_cast<std::size_t>(warm_ + length_ + j)];
    }
    return out;
}

namespace {

constexpr double dcCutoffHz = 18.0;
const double targetPeak = std::pow(10.0, -1.0 / 20.0); // -1 dBFS

// With write false only the filter's state advances and the buffer stays as it was.
void highpassPass(Buffer& b, Svf& filter, bool write) {
    for (double& v : b) {
        const double y = filter.high(v, dcCutoffHz);
        if (write) {
            v = y;
        }
    }
}

void removeMean(Buffer& b) {
    double sum = 0.0;
    for (double v : b) {
        sum += v;
    }
    const double mean = b.empty() ? 0.0 : sum / double(b.size());
    for (double& v : b) {
        v -= mean;
    }
}

void normalise(Buffer& b) {
    const double p = peak(b);
    if (p <= 0.0) {
        return;
    }
    for (double& v : b) {
        v *= targetPeak / p;
    }
}

} // namespace

void finishOneShot(Buffer& b, double fadeInSeconds, double fadeOutSeconds) {
    Svf filter;
    highpassPass(b, filter, true);
    removeMean(b);
    const int n = static_cast<int>(b.size());
    // A fade longer than the sound is cut to its length; where the two fades overlap, their gains
    // multiply.
    const int in = std::min(samplesFor(fadeInSeconds), n);
    const int out = std::min(samplesFor(fadeOutSeconds), n);
    for (int i = 0; i < in; ++i) {
        b[static_cast<std::size_t>(i)] *= 0.5 - 0.5 * std::cos(pi * i / in);
    }
    for (int i = 0; i < out; ++i) {
        b[static_cast<std::size_t>(n - 1 - i)] *= 0.5 - 0.5 * std::cos(pi * i / out);
    }
    // Comes last because filtering and fading change the peak; a pure gain leaves the faded ends
    // at zero.
    normalise(b);
}

void finishLoop(Buffer& b) {
    // The filter runs over the loop once to settle, then again for real, so its output wraps too.
    Svf filter;
    highpassPass(b, filter, false);
    highpassPass(b, filter, true);
    // A constant offset and a constant gain act alike on both ends, so the join survives these
    // steps.
    removeMean(b);
    normalise(b);
}

} // namespace soundsynth
