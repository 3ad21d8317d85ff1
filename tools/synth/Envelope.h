#pragma once

namespace synth {

// Attack, exponential decay towards the sustain level while held, then a release to exactly zero.
// Every shape starts and ends at zero, which is what keeps the sounds free of clicks.
struct Envelope {
    double attack = 0.005;   // seconds, linear rise
    double decay = 0.0;      // time constant in seconds; 0 holds the full level
    double sustain = 1.0;    // level the decay settles to
    double release = 0.03;   // seconds, cosine fall after the gate

    double level(double t, double gate) const;
    double length(double gate) const { return gate + release; }

private:
    double held(double t) const;
};

}  // namespace synth
