#pragma once

#include <functional>
#include <memory>

namespace zazudi::signal {
class TSignal;
}

namespace zazudi::beats {

class TWaveletTransform;

// The signals a wavelet detector reads: the 8-bit signal it examines and that signal's wavelet
// transform. Built by the road; each detection thread gets one of its own, over the same recording
// and built in the same way, because signals cache their blocks for one thread only.
class DetectionChain {
public:
    virtual ~DetectionChain() = default;
    DetectionChain(const DetectionChain&) = delete;
    DetectionChain& operator=(const DetectionChain&) = delete;

    virtual signal::TSignal& examined() = 0;
    virtual TWaveletTransform& transform() = 0;

protected:
    DetectionChain() = default;
};

// Builds a chain equal to the road's own. Called in the road's thread; the chain is then used in
// one detection thread alone.
using DetectionChainFactory = std::function<std::unique_ptr<DetectionChain>()>;

} // namespace zazudi::beats
