#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BeatTestSupport.h"
#include "MemorySignal.h"
#include "TestSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"

namespace zazudi::test {

// A classification in memory for the beat grids: a signal of two 4096-sample blocks at 250 Hz on the given
// channels (sample patterns that tell their index), beats every 0.5 s from 0.3 s on, and classes
// made on demand with the given label and number of members.
class GridFixture {
public:
    explicit GridFixture(int channels = 1)
        : signal(patternChannels(channels, 2 * 4096), 250),
          classification(&signal, &beatList, folder.path() / "s.class", beats::CreateNew) {
        signal.setRange(-4.0, 4.0);
    }

    // A class of that id, label (basic type code and subtype) and as many new member beats.
    beats::TBeatClass* addClass(int id, int type, const std::string& subtype, int members) {
        beats::TBeatClass* cls = classification.createClass(id);
        cls->setLabel(type, subtype);
        for (int i = 0; i < members; ++i) cls->addBeat(addBeat(0.3 + 0.5 * (nextBeat_ % 19), 0.8, 0.8));
        return cls;
    }

    // A beat at the fiducial time with its RR and average RR; its id.
    int addBeat(double fiducial, double rr, double averageRr) {
        beats::TBeat beat(beatList.getCount(), &signal);
        beat.time = fiducial - 0.1;
        beat.duration = 0.5;
        beat.setValue(beats::TBeat::RR, rr);
        beat.setValue(beats::TBeat::AverageRR, averageRr);
        for (int c = 0; c < signal.getChannelCount(); ++c) beat.setMeasure(c, beats::TBeat::Fiducial, fiducial);
        ++nextBeat_;
        return beatList.addBeat(beat);
    }

    BasicLabels labels;
    TempFolder folder;
    MemorySignal signal;
    MemoryBeatList beatList;
    beats::TRawFileBeatClassification classification;

private:
    int nextBeat_ = 0;
};

} // namespace zazudi::test
