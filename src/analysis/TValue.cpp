/*
 * Constructs a single-number result by passing its kind, tag and caption to TResult.
 */
#include "analysis/TValue.h"

namespace zazudi::analysis {

TValue::TValue(std::int32_t tag, std::string caption) : TResult(resultKinds::value, tag, std::move(caption)) {}

} // namespace zazudi::analysis
