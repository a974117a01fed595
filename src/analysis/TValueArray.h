#pragma once

#include <vector>

#include "analysis/TResult.h"

namespace zazudi::analysis {

// An array of numbers that its analysis sizes and writes by index (the power spectra).
class TValueArray : public TResult {
public:
    explicit TValueArray(std::int32_t tag = 0, std::string caption = {});

    std::vector<double> values;
};

} // namespace zazudi::analysis
