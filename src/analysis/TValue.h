#pragma once

#include "analysis/TResult.h"

namespace zazudi::analysis {

// One number: a total, a count (held as a whole number in a double) or an average.
class TValue : public TResult {
public:
    explicit TValue(std::int32_t tag = 0, std::string caption = {});

    double value = 0.0;
};

} // namespace zazudi::analysis
