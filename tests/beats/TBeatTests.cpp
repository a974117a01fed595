/*
 * Checks what a TBeat holds when nothing is set, and how it treats indices out of range. Two
 * answers must be kept apart: a value or measure that exists but is unset reads -1, while one that
 * does not exist reads 0 and ignores being set. Values exist for any beat, but measures need the
 * channels of a signal, given to the constructor or to setId().
 */
#include <gtest/gtest.h>

#include "BeatTestSupport.h"
#include "TestSupport.h"
#include "beats/TBeat.h"

using zazudi::beats::TBeat;

TEST(TBeat, ClearedBeatHasNothingSet) {
    TBeat beat(7, nullptr);
    EXPECT_EQ(beat.id, 7);
    EXPECT_EQ(beat.classId, 0);
    EXPECT_TRUE(beat.valid);
    for (int i = 0; i < TBeat::valueCount; ++i) {
        EXPECT_FALSE(beat.hasValue(i));
        EXPECT_EQ(beat.getValue(i), -1.0);
    }
    // Changes several fields away from their defaults, so that clear() has something to undo. It
    // resets the id to 0 too, not only the values.
    beat.setValue(TBeat::RR, 0.8);
    beat.classId = -1;
    beat.valid = false;
    beat.time = 3.0;
    beat.clear();
    EXPECT_FALSE(beat.hasValue(TBeat::RR));
    EXPECT_EQ(beat.getValue(TBeat::RR), -1.0);
    EXPECT_EQ(beat.id, 0);
    EXPECT_EQ(beat.time, 0.0);
    EXPECT_EQ(beat.classId, 0);
    EXPECT_TRUE(beat.valid);
}

TEST(TBeat, ValuesOutsideTheFourAreIgnored) {
    TBeat beat;
    // The nearest indices on either side of the valid 0 to 3.
    for (const int i : {-1, 4}) {
        beat.setValue(i, 5.0);
        EXPECT_FALSE(beat.hasValue(i));
        EXPECT_EQ(beat.getValue(i), 0.0);
    }
    beat.setValue(TBeat::PacemakerPulse, 1234.0);
    EXPECT_TRUE(beat.hasValue(TBeat::PacemakerPulse));
    EXPECT_EQ(beat.getValue(TBeat::PacemakerPulse), 1234.0);
}

TEST(TBeat, MeasuresExistOnlyForTheChannelsOfItsSignal) {
    // Declared before the signal so that it is destroyed after it: the signal's path lies in this
    // folder.
    zazudi::test::TempFolder folder;
    const auto signal = zazudi::test::makeFlatSignal(folder / "s.ecg", 3, 4096);
    TBeat beat(0, signal.get());

    EXPECT_FALSE(beat.hasMeasure(2, TBeat::RTime));
    EXPECT_EQ(beat.getMeasure(2, TBeat::RTime), -1.0);
    beat.setMeasure(2, TBeat::RTime, 1.5);
    EXPECT_TRUE(beat.hasMeasure(2, TBeat::RTime));
    EXPECT_EQ(beat.getMeasure(2, TBeat::RTime), 1.5);

    // One step outside each limit: channels run from 0 to 2 here, and neither -1 nor 17 is a
    // measure.
    for (const auto& [channel, measure] : {std::pair{3, 0}, std::pair{-1, 0}, std::pair{0, 17}, std::pair{0, -1}}) {
        beat.setMeasure(channel, measure, 9.0);
        EXPECT_FALSE(beat.hasMeasure(channel, measure)) << channel << "/" << measure;
        EXPECT_EQ(beat.getMeasure(channel, measure), 0.0) << channel << "/" << measure;
    }

    beat.clear();
    // Binding the signal again makes the measure exist but unset: it reads -1, neither the old 1.5
    // nor the 0 of a missing channel.
    beat.setId(0, signal.get());
    EXPECT_FALSE(beat.hasMeasure(2, TBeat::RTime));
    EXPECT_EQ(beat.getMeasure(2, TBeat::RTime), -1.0);

    TBeat withoutSignal;
    withoutSignal.setMeasure(0, TBeat::Fiducial, 1.0);
    EXPECT_FALSE(withoutSignal.hasMeasure(0, TBeat::Fiducial));
    EXPECT_EQ(withoutSignal.getMeasure(0, TBeat::Fiducial), 0.0);
}
