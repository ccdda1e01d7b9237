#include "Effects.h"

#include <array>

namespace soundsynth {
namespace {

Envelope Ring(float decay, float attack = 0.001f) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    return e;
}

struct Partial {
    float hz, decay, gain;
};

Buffer Struck(float seconds, const std::vector<Partial>& partials) {
    Buffer out(seconds);
    for (const Partial& p : partials)
        out.Mix(Tone(Wave::Sine, p.hz, p.hz * 0.995f, seconds, Ring(p.decay)), 0, p.gain);
    return out;
}

Buffer Done(Buffer b) {
    b.Normalize(0.8f);
    b.FadeEnds(0.002f, 0.02f);
    return b;
}

// A clay pot knocked: a hollow, quickly damped knock of a few inharmonic modes.
Buffer PotClonk() {
    Rng rng(601);
    Buffer out = Struck(0.35f, {{410, 0.09f, 1.0f}, {1130, 0.05f, 0.45f}, {2040, 0.03f, 0.25f}});
    out.Mix(Noise(rng, 0.02f, 1500, 6000, Ring(0.004f, 0.0005f)), 0, 0.5f);
    out.Mix(Tone(Wave::Sine, 180, 120, 0.1f, Ring(0.03f)), 0, 0.4f);
    return Done(std::move(out));
}

// A metal street sign: a bright clang whose close modes beat as it rings out.
Buffer SignClang() {
    Rng rng(611);
    Buffer out = Struck(0.7f, {{640, 0.25f, 0.8f},
                               {647, 0.25f, 0.6f},
                               {1710, 0.18f, 0.5f},
                               {2890, 0.12f, 0.35f},
                               {4120, 0.07f, 0.2f}});
    out.Mix(Noise(rng, 0.03f, 2500, 9000, Ring(0.006f, 0.0005f)), 0, 0.6f);
    out.Mix(Tone(Wave::Sine, 150, 90, 0.12f, Ring(0.04f)), 0, 0.5f);
    return Done(std::move(out));
}

// A paper kite batted: a papery rustle fluttering fast, over a soft push of air.
Buffer KiteFlutter() {
    Rng rng(621);
    Buffer rustle = Noise(rng, 0.4f, 900, 5000, Ring(0.12f, 0.01f));
    auto& s = rustle.samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float phase = t * 28.0f - static_cast<float>(static_cast<int>(t * 28.0f));
        s[i] *= phase < 0.4f ? 1.0f : 0.25f;
    }
    Buffer out(0.45f);
    out.Mix(rustle, 0, 1.0f);
    out.Mix(Noise(rng, 0.25f, 100, 600, Ring(0.08f, 0.02f)), 0, 0.5f);
    LowPass(out, 7000);
    return Done(std::move(out));
}

// The giant's face knocked: a rubbery bonk that wobbles down.
Buffer FaceBonk() {
    Rng rng(631);
    Buffer out(0.5f);
    out.Mix(Tone(Wave::Sine, 330, 150, 0.4f, Ring(0.14f, 0.002f), 11.0f, 0.8f), 0, 1.0f);
    out.Mix(Tone(Wave::Triangle, 660, 300, 0.2f, Ring(0.05f, 0.002f)), 0, 0.25f);
    out.Mix(Tone(Wave::Sine, 120, 55, 0.15f, Ring(0.05f)), 0, 0.6f);
    out.Mix(Noise(rng, 0.03f, 200, 2500, Ring(0.01f, 0.0005f)), 0, 0.4f);
    return Done(std::move(out));
}

}  // namespace

std::vector<NamedEffect> TouchEffects() {
    return {
        {"PotClonk", PotClonk},
        {"SignClang", SignClang},
        {"KiteFlutter", KiteFlutter},
        {"FaceBonk", FaceBonk},
    };
}

}  // namespace soundsynth
