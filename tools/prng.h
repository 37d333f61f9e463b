#pragma once

// A small random source whose output depends on nothing but the seed:
// splitmix64. The standard library's distributions may give other numbers
// with another library version, so the generators use only this.

#include <QtGlobal>

class TSplitMix64
{
public:
    explicit TSplitMix64(quint64 seed) : FState(seed) {}

    quint64 Next()
    {
        quint64 z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // Uniform whole number in [lo, hi].
    qint64 Int(qint64 lo, qint64 hi) { return lo + qint64(Next() % quint64(hi - lo + 1)); }
    // Roughly normal with mean 0 and deviation 1 (sum of four uniforms).
    double Noise() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508075688772; }

    // An independent stream for a numbered part (event, block) of a run.
    static TSplitMix64 Stream(quint64 seed, quint64 part)
    {
        TSplitMix64 mix(seed ^ (part * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull));
        return TSplitMix64(mix.Next());
    }

private:
    quint64 FState;
};
