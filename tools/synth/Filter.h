#pragma once

namespace synth {

enum class FilterMode { Low, Band, High };

// State-variable filter in trapezoidal form: stable at any cutoff, so sweeps can move it every sample.
class Filter {
public:
    explicit Filter(FilterMode mode, double q = 0.707);

    void setCutoff(double hz);
    double process(double x);

private:
    FilterMode mode_;
    double k_;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
    double cutoff_ = -1.0;
};

}  // namespace synth
