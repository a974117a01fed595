/*
 * Adds objects to a band, which owns them and becomes the parent of each.
 */
#include "report/engine/Band.h"

namespace zazudi::report::engine {

ReportObject& Band::addObject(std::unique_ptr<ReportObject> object) {
    object->parent_ = this;
    objects_.push_back(std::move(object));
    return *objects_.back();
}

} // namespace zazudi::report::engine
