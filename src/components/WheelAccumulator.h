#pragma once

namespace zazudi::components {

// Turns wheel angle deltas into whole steps: one per 120 (a notch of a mouse wheel). Touchpads send
// many small deltas; they add up here instead of each moving a whole step. A turn in the other
// direction drops what was left of the previous one.
class WheelAccumulator {
public:
    static constexpr int kStep = 120;

    // The whole steps the delta completes, signed as the delta.
    int add(int angleDelta);
    void reset() noexcept { pending_ = 0; }

private:
    int pending_ = 0;
};

} // namespace zazudi::components
