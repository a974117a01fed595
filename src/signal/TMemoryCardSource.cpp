/*
 * Builds a recording source by finding the card first, then opening its samples.
 */
#include "signal/TMemoryCardSource.h"

namespace zazudi::signal {
namespace {

TRecordingFormat formatOf(const TMemoryCardZazudiDevice& device) {
    TRecordingFormat format;
    device.getFormat(format);
    return format;
}

} // namespace

// device_ must stay declared before format_ and file_, whose initialisers dereference it.
TMemoryCardSource::TMemoryCardSource()
    : device_(std::make_unique<TMemoryCardZazudiDevice>()), format_(formatOf(*device_)),
      file_(device_->getFileName(), TMemoryCardZazudiDevice::kDataOffset) {}

} // namespace zazudi::signal
