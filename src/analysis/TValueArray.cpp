/*
 * Constructs an array result, which starts with no elements, under its own result kind.
 */
#include "analysis/TValueArray.h"

namespace zazudi::analysis {

TValueArray::TValueArray(std::int32_t tag, std::string caption)
    : TResult(resultKinds::valueArray, tag, std::move(caption)) {}

} // namespace zazudi::analysis
