#pragma once

#include <cstddef>
#include <cstdint>

#include "database/FixedText.h"

namespace zazudi::database {

// The states of a study, as its record and its study file keep them. A study still new when the
// data folder opens with a recording that holds samples had its acquisition interrupted. A damaged
// study is one whose study file is missing: only the study index holds it, made from the header of
// its recording, and it opens only once processed again from that recording.
enum StudyStatus : std::int32_t { NEW_STUDY = 0, ACQUIRED_STUDY = 1, PROCESSED_STUDY = 2, DAMAGED_STUDY = 3 };

// The conclusion is rich text (RTF) whose end closes its groups: a cut there loses the end of the
// text and leaves codes. The Windows program kept 2000 bytes and cut longer conclusions. The study
// files are XML and hold any length; the width only bounds what a reader takes from a file, and
// is set far beyond a typed conclusion (some 2,500 lines, where a long one runs to a few hundred) so
// that none is ever cut: a longer one is refused before it is saved (kConclusionBytesKept: the
// field's last byte held a terminator). Every record of the study index may hold one, so the width
// also sets how far that index is read before a damaged one is refused.
constexpr std::size_t kConclusionBytes = 256 * 1024;
constexpr std::size_t kConclusionBytesKept = kConclusionBytes - 1;

// The record of one study in the study index and in its ".study" file, copied whole into and out
// of the database. Its number names the study's files and is also the number of its patient record.
struct StudyData {
    std::int32_t id = 0;
    std::int32_t patientId = 0;
    std::int32_t status = NEW_STUDY;
    FixedText<16> studyDateTime;      // "yyyymmddhhnnss"
    FixedText<16> recordingDateTime;  // "yyyymmddhhnnss"
    FixedText<50> ECGSampleFormat;
    FixedText<10> ECGSamplingRate;
    FixedText<10> ECGChannels;
    FixedText<100> ECGChannelNames;  // "index=name" entries ended by ";" or ","
    FixedText<100> ECGChannelGains;  // "index=gain" entries ended by ";"
    FixedText<10> ECGResolution;
    FixedText<10> ECGGainMin;
    FixedText<10> ECGGainMax;
    bool PaceMakerFlag = false;
    FixedText<10> patientAge;
    FixedText<10> patientWeight;
    FixedText<10> patientHeight;
    FixedText<50> institutionName;
    FixedText<50> doctorName;
    FixedText<50> referringDoctorName;
    FixedText<100> treatment;
    FixedText<100> indication;
    FixedText<100> comments;
    FixedText<kConclusionBytes> conclusion;

    friend bool operator==(const StudyData&, const StudyData&) = default;
};

} // namespace zazudi::database
