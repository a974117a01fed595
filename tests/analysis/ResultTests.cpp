/*
 * Checks the result classes as plain values: their defaults and kind codes, copying and comparing
 * events, erasing from an event list, and the four slots of a per-channel result. Events are
 * mostly built by one helper, so that an expected event can be written again from its fields and
 * compared with the stored one. Equality is exact and covers each member, which is what erasing an
 * event relies on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "analysis/TChannelResult.h"
#include "analysis/TEventList.h"
#include "analysis/TEvento.h"
#include "analysis/TTrend.h"
#include "analysis/TValue.h"
#include "analysis/TValueArray.h"

using namespace zazudi::analysis;

namespace {

// The tag is fixed at 0, so a test that needs another one sets it on the event afterwards.
TEvento makeEvent(double time, double duration, double value, std::string caption = {}) {
    TEvento event(0, std::move(caption));
    event.time = time;
    event.duration = duration;
    event.value = value;
    return event;
}

} // namespace

TEST(TResult, EachClassCarriesItsKindAndAnEmptyCaptionByDefault) {
    EXPECT_EQ(TValue().kind, resultKinds::value);
    EXPECT_EQ(TValueArray().kind, resultKinds::valueArray);
    EXPECT_EQ(TEvento().kind, resultKinds::event);
    EXPECT_EQ(TEventList().kind, resultKinds::eventList);
    EXPECT_EQ(TTrend().kind, resultKinds::trend);
    TChannelResult<TValue> perChannel;
    EXPECT_EQ(perChannel.kind, resultKinds::channelResult);
    // The per-channel kind is compared with every other code because it wraps one of those
    // results, and sharing a code would make the wrapper look like its content.
    for (int code : {resultKinds::value, resultKinds::valueArray, resultKinds::event, resultKinds::eventList,
                     resultKinds::trend})
        EXPECT_NE(perChannel.kind, code);

    const TValue value;
    EXPECT_EQ(value.tag, 0);
    EXPECT_TRUE(value.caption.empty());
    EXPECT_EQ(value.value, 0.0);
    EXPECT_TRUE(TValueArray().values.empty());
    const TEvento event;
    EXPECT_EQ(event.time, 0.0);
    EXPECT_EQ(event.duration, 0.0);
    EXPECT_EQ(event.value, 0.0);
}

TEST(TEvento, CopiesAndAssignmentsTakeEveryMemberAndOwnTheirCaption) {
    // The source lives on the heap so that it can be destroyed before the copies are examined. A
    // caption merely shared with it would then be left dangling.
    auto source = std::make_unique<TEvento>(7, "Episodio");
    source->time = 12.5;
    source->duration = 3.25;
    source->value = 61.0;

    TEvento copy(*source);
    TEvento assigned;
    assigned = *source;
    source.reset();

    for (const TEvento* event : {&copy, &assigned}) {
        EXPECT_EQ(event->tag, 7);
        EXPECT_EQ(event->kind, resultKinds::event);
        EXPECT_EQ(event->caption, "Episodio");
        EXPECT_EQ(event->time, 12.5);
        EXPECT_EQ(event->duration, 3.25);
        EXPECT_EQ(event->value, 61.0);
    }
    EXPECT_EQ(copy, assigned);
}

TEST(TEvento, EqualityComparesEveryMemberExactly) {
    const TEvento base = makeEvent(1.0, 2.0, 3.0, "a");
    EXPECT_EQ(base, makeEvent(1.0, 2.0, 3.0, "a"));
    // The spacing of doubles near 1.0 is about 2e-16, so a shift of 1e-12 is a different number. A
    // comparison with a tolerance would fail here.
    EXPECT_FALSE(base == makeEvent(1.0 + 1e-12, 2.0, 3.0, "a"));
    EXPECT_FALSE(base == makeEvent(1.0, 2.5, 3.0, "a"));
    EXPECT_FALSE(base == makeEvent(1.0, 2.0, 3.5, "a"));
    EXPECT_FALSE(base == makeEvent(1.0, 2.0, 3.0, "b"));
    TEvento otherTag = base;
    otherTag.tag = 1;
    EXPECT_FALSE(base == otherTag);
}

TEST(TEventList, AppendedCopiesEqualTheirSourceAndErasingKeepsTheOthersIntact) {
    TEventList list;
    {
        // This event ends with the block, while the list goes on to grow and shrink. The stored
        // copy is checked again after that against a newly built event.
        const TEvento first = makeEvent(10.0, 1.0, 2.0, "uno");
        list.events.push_back(first);
        EXPECT_EQ(list.events.back(), first);
    }
    list.events.push_back(makeEvent(20.0, 2.0, 3.0, "dos"));
    list.events.push_back(makeEvent(30.0, 3.0, 4.0, "tres"));

    // The argument is a new object, so the match is made by value and not by address. The events
    // around the gap must keep their order.
    EXPECT_TRUE(list.eraseEvent(makeEvent(20.0, 2.0, 3.0, "dos")));
    ASSERT_EQ(list.events.size(), 2u);
    EXPECT_EQ(list.events[0], makeEvent(10.0, 1.0, 2.0, "uno"));
    EXPECT_EQ(list.events[1], makeEvent(30.0, 3.0, 4.0, "tres"));
    // Erasing the same event again finds nothing, which is reported as false and leaves the list
    // as it was.
    EXPECT_FALSE(list.eraseEvent(makeEvent(20.0, 2.0, 3.0, "dos")));
    EXPECT_EQ(list.events.size(), 2u);
}

TEST(TEventList, EraseTakesOnlyTheFirstOfEqualEvents) {
    TEventList list;
    list.events = {makeEvent(1.0, 1.0, 1.0), makeEvent(5.0, 0.0, 0.0), makeEvent(1.0, 1.0, 1.0)};
    EXPECT_TRUE(list.eraseEvent(makeEvent(1.0, 1.0, 1.0)));
    ASSERT_EQ(list.events.size(), 2u);
    // The order 5.0, 1.0 shows that the leading duplicate went. Had the last one been erased, 1.0
    // would come first.
    EXPECT_EQ(list.events[0].time, 5.0);
    EXPECT_EQ(list.events[1].time, 1.0);
}

TEST(TChannelResult, HoldsFourSlotsWithTheTagAndCaptionOfTheWhole) {
    TChannelResult<TTrend> perChannel(3, "ST");
    EXPECT_EQ(perChannel.tag, 3);
    EXPECT_EQ(perChannel.caption, "ST");
    ASSERT_EQ(perChannel.channels.size(), 4u);
    // Each slot is a complete result of the inner type, created with the outer one and given its
    // tag and caption, so it can be used without a null check.
    for (std::size_t c = 0; c < 4; ++c) {
        ASSERT_NE(perChannel.channels[c], nullptr);
        EXPECT_EQ(perChannel[c].tag, 3);
        EXPECT_EQ(perChannel[c].caption, "ST");
        EXPECT_EQ(perChannel[c].kind, resultKinds::trend);
    }
    // Adding to one slot must leave its neighbour empty, which shows that the slots do not share
    // one object.
    perChannel[1].add(1.0, 2.0);
    EXPECT_EQ(perChannel[0].count(), 0);
    EXPECT_EQ(perChannel[1].count(), 1);
    // Index 4 is one past the last slot. Access is bounds-checked and throws, where an unchecked
    // one would be undefined behaviour.
    EXPECT_THROW(perChannel[4], std::out_of_range);
}
