#pragma once

#include <cstdint>

#include "study/TZazudiEvent.h"

namespace zazudi::study {

// The events of one study, in the order they were added (for a list read from its store, the
// store's order); nothing sorts them. The list owns its events: a pointer it hands out stays valid
// until that event is deleted or the list destroyed. Changes reach the store only through save.
class TZazudiEventList {
public:
    virtual ~TZazudiEventList() = default;

    virtual std::int32_t getCount() const = 0;
    // Null for an index outside 0 to count - 1.
    virtual TZazudiEvent* getEvent(std::int32_t index) = 0;
    // Appends an event whose id is the count before the append, for the caller to fill in.
    virtual TZazudiEvent* addEvent() = 0;
    // Destroys the event at the index and moves the later ones down, keeping their ids; nothing for
    // an index outside the list.
    virtual void deleteEvent(std::int32_t index) = 0;
    // Writes every event to the store; a failure throws and keeps what the store held.
    virtual void save() = 0;
    // The last save, when the study closes: a failure throws. A list that was not closed saves when
    // it is destroyed and can only log a failure there.
    virtual void close() = 0;
};

} // namespace zazudi::study
