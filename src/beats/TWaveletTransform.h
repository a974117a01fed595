#pragma once

namespace zazudi::signal {
class TSignal;
}

namespace zazudi::beats {

// A wavelet decomposition of a signal, as the detector and the beat clusters read it: detail
// scales by index and one band-passed signal rebuilt from them. Every output is a derived signal
// with the input's channels, rate, block size and length.
class TWaveletTransform {
public:
    virtual ~TWaveletTransform() = default;

    // Null for an index the transform does not have.
    virtual signal::TSignal* getScale(int index) = 0;
    virtual signal::TSignal* getSignal() = 0;

protected:
    TWaveletTransform() = default;
    TWaveletTransform(const TWaveletTransform&) = delete;
    TWaveletTransform& operator=(const TWaveletTransform&) = delete;
};

} // namespace zazudi::beats
