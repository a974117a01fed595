/*
 * Answers every property key with the empty text by default.
 */
#include "signal/TSource.h"

namespace zazudi::signal {

std::string TSource::getProperty(std::string_view) const { return {}; }

} // namespace zazudi::signal
