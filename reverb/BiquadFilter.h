#pragma once

// Peaking equaliser (the cookbook's bandwidth form) whose gain, frequency and
// bandwidth glide towards their targets one small step per sample, so moving
// a control never clicks. The engine designs it at twice its own rate and
// feeds every sample through the section twice.
class BiquadFilter
{
public:
    static constexpr int blockSize = 32;

    BiquadFilter() = default;
    virtual ~BiquadFilter() = default;

    // Clears the section's state.
    virtual void reset();

    // Jumps to these values, cancels any glide and clears the state.
    void set (double gainDb, double frequencyHz, double designRateHz, double bandwidthOctaves);
    void setGainTarget (double gainDb);
    void setFrequencyTarget (double frequencyHz);
    void setBandwidthTarget (double bandwidthOctaves);

    // Filters one block of 32 samples in place.
    void process (double* block);

    double getGain() const { return gain; }
    double getFrequency() const { return frequency; }
    double getBandwidth() const { return bandwidth; }
    bool isGliding() const { return gainGliding || frequencyGliding || bandwidthGliding; }

protected:
    struct Section
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    void computeCoefficients (double gainDb, double frequencyHz, double bandwidthOctaves);
    // One sample's glide; recomputes the coefficients when anything glided.
    void glide()
    {
        if (gainGliding || frequencyGliding || bandwidthGliding)
            glideStep();
    }
    void glideStep();
    double tick (Section& s, double x) const;

    double designRate = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    Section state;
    double gainStep = 0.0, frequencyStep = 0.0, bandwidthStep = 0.0;
    double gain = 0.0, bandwidth = 0.0, frequency = 0.0;
    double gainTarget = 0.0, bandwidthTarget = 0.0, frequencyTarget = 0.0;
    bool gainGliding = false, bandwidthGliding = false, frequencyGliding = false;
};

// The same filter on two channels that share one set of coefficients.
class StereoBiquadFilter : public BiquadFilter
{
public:
    void reset() override;

    // Filters a left and a right block of 32 samples in place.
    void process (double* left, double* right);

    // Both channels in one vector register: with AVX2 and FMA regrouped to
    // shorten the recursion (equal to rounding), else exactly process().
    void processVector (double* left, double* right);

private:
    void processFused (double* left, double* right);

    Section rightState;
};
