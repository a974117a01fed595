#include "components/WheelAccumulator.h"

namespace zazudi::components {

int WheelAccumulator::add(int angleDelta) {
    if ((angleDelta > 0 && pending_ < 0) || (angleDelta < 0 && pending_ > 0)) pending_ = 0;
    // Widened: a delta near the int limits must not overflow the sum.
    const long long total = static_cast<long long>(pending_) + angleDelta;
    const long long steps = total / kStep;
    pending_ = static_cast<int>(total - steps * kStep);
    return static_cast<int>(steps);
}

} // namespace zazudi::components
