/*
 * Stores beats as fixed-size little-endian records behind a header and gives access to them by
 * index. Records below written_ are in the file; those from written_ up to count_ wait in
 * gathered_ until a batch is full or flush is called. Reads of written records go through the
 * read-ahead buffer ahead_, which can also hold updates the file has not received yet. Those held
 * updates must reach the file before the buffer is refilled. The scratch buffer record_ is reused
 * by each encode, and its size is the record size used throughout.
 */
#include "beats/BeatRecordFile.h"

#include <algorithm>
#include <limits>

#include "beats/FileMode.h"
#include "beats/StoredNumbers.h"
#include "platform/LittleEndian.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"

namespace zazudi::beats {

namespace {
// Time 4, duration 2, RR 2, average RR 2, heart rate 4 and class id 4 make 18; bytes 10 and 11
// belong to no field and are written as zero.
constexpr std::size_t beatFieldsBytes = 20;  // time to heart rate, and the class id
constexpr std::size_t pacemakerFieldBytes = 4;
// The polarities end at byte 30 and the energy starts at 32, so bytes 30 and 31 are also unused
// zeros.
constexpr std::size_t channelBlockBytes = 52;

// Offsets in the record.
constexpr std::size_t timeAt = 0, durationAt = 4, rrAt = 6, averageRRAt = 8, heartRateAt = 12, pacemakerAt = 16;

// Offsets in a channel block. The five wave times follow the fiducial point, 4 bytes each; the
// polarities are stored P, QRS, T.
constexpr std::size_t fiducialAt = 0, firstWaveAt = 4, pPolarityAt = 24, qrsPolarityAt = 26, tPolarityAt = 28,
                      energyAt = 32, energyMeanAt = 36, stLevelAt = 40, stSlopeAt = 42, qrsDurationAt = 44,
                      qrsAmplitudeAt = 46, prAt = 48, qtAt = 50;

// Stored for an unset ST level or slope, and the smallest value that reads back as unset.
constexpr std::int16_t unsetStValue = -1000;

std::int16_t storedMs16(double seconds) { return secondsToMilliseconds<std::int16_t>(seconds); }
std::int32_t storedMs32(double seconds) { return secondsToMilliseconds<std::int32_t>(seconds); }
double fromMs(std::int32_t ms) { return ms * 0.001; }
} // namespace

// Without the pacemaker field the class id is at 16 and the channels start at 20; with it, at 20
// and 24. Three channels with the field make a record of 20 + 4 + 3 * 52 = 180 bytes. Members are
// initialised in the order of their declaration, so channelCount_ and classIdOffset_ must be
// declared before the members computed from them.
BeatRecordFile::BeatRecordFile(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode, Layout layout)
    : signal_(signal),
      channelCount_(signal != nullptr ? std::clamp(signal->getChannelCount(), 0, TBeat::maxChannels) : 0),
      layout_(layout),
      classIdOffset_(layout.hasPacemakerPulse ? pacemakerAt + pacemakerFieldBytes : pacemakerAt),
      firstChannelOffset_(classIdOffset_ + 4),
      record_(beatFieldsBytes + (layout.hasPacemakerPulse ? pacemakerFieldBytes : 0) +
              channelBlockBytes * static_cast<std::size_t>(channelCount_)) {
    if (mode == OpenExisting) {
        file_ = platform::BinaryFile(path, platform::BinaryFile::Mode::OpenExisting);
    } else if (mode == CreateNew) {
        file_ = platform::BinaryFile(path, platform::BinaryFile::Mode::CreateOrTruncate);
    } else if (mode == CreateReplacement) {
        file_ = platform::BinaryFile(path, platform::BinaryFile::Mode::CreateReplacement);
    } else {
        throw platform::ZazudiError("invalid open mode");
    }
}

// A destructor must not let an exception out, so write errors are lost here; call flush first to
// learn of them. The separate try blocks let the gathered beats be written even if the held
// updates fail. Nothing is committed here.
BeatRecordFile::~BeatRecordFile() {
    try {
        writeHeld();
    } catch (...) {
    }
    try {
        writeGathered();
    } catch (...) {
    }
}

// Takes the count from the file size and starts afresh: beats still gathered are dropped, so call
// it before adding any.
void BeatRecordFile::countRecords() {
    const std::uint64_t size = file_.size();
    // A size below the header is caught first, as the unsigned subtraction would wrap. The
    // division leaves out an incomplete last record: 402 bytes after the header with records of
    // 176 give 2.
    const std::uint64_t records = size < layout_.headerBytes ? 0 : (size - layout_.headerBytes) / record_.size();
    if (records > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        throw platform::ZazudiError(
            "error reading file",
            platform::trWith("%s: más latidos de los que caben en una lista", {file_.path().string()}));
    }
    count_ = static_cast<std::int32_t>(records);
    written_ = count_;
    gathered_.clear();
    forgetReadAhead();
}

// The index is widened before multiplying, so offsets beyond 4 GB do not overflow.
std::uint64_t BeatRecordFile::recordOffset(std::int32_t i) const {
    return layout_.headerBytes + static_cast<std::uint64_t>(i) * record_.size();
}

bool BeatRecordFile::getBeat(std::int32_t i, TBeat& out) {
    if (i < 0 || i >= count_) return false;
    // Not in the file yet, so it is decoded straight from the gathered bytes.
    if (i >= written_) {
        decode(i, gathered_.data() + static_cast<std::size_t>(i - written_) * record_.size(), out);
        return true;
    }
    if (!isReadAhead(i)) {
        // The lines below overwrite ahead_, the one place where held updates exist.
        writeHeld();
        // A short step forward from the last read is taken as a sequential pass and fetches a
        // block, limited to the written records. Any other jump, backwards included, reads one
        // record, so scattered access does not pay for unused data.
        const bool forward = i > lastRead_ && i - lastRead_ <= kForwardGap;
        const std::int32_t wanted = forward ? std::min(kReadAhead, written_ - i) : 1;
        ahead_.resize(static_cast<std::size_t>(wanted) * record_.size());
        aheadFirst_ = i;
        // Dividing by the record size counts whole records only; a short read shrinks the buffer's
        // range, and none at all makes the call fail.
        aheadCount_ = static_cast<std::int32_t>(file_.readAt(recordOffset(i), ahead_.data(), ahead_.size()) /
                                                record_.size());
        if (aheadCount_ == 0) return false;
    }
    lastRead_ = i;
    decode(i, ahead_.data() + static_cast<std::size_t>(i - aheadFirst_) * record_.size(), out);
    return true;
}

// The new id is the old count; the id inside the given beat is ignored. The beat can be read and
// updated at once, before its batch is written.
std::int32_t BeatRecordFile::addBeat(const TBeat& beat) {
    encode(beat);
    gathered_.insert(gathered_.end(), record_.begin(), record_.end());
    const std::int32_t id = count_++;
    if (count_ - written_ >= kBatch) writeGathered();
    return id;
}

// Both buffers must be in the file before the commit.
void BeatRecordFile::flush() {
    writeHeld();
    writeGathered();
    file_.commit();
}

void BeatRecordFile::endUpdates() {
    // Cleared before writing, so that even if the write throws, later updates go directly to the
    // file.
    holdUpdates_ = false;
    writeHeld();
}

// Writes the whole range from heldFirst_ to heldEnd_ in one go. Updates to records 5 and 9 write 5
// to 9; the ones between carry the bytes they were read with.
void BeatRecordFile::writeHeld() {
    if (heldEnd_ <= heldFirst_) return;
    const std::size_t size = record_.size();
    const auto* first = ahead_.data() + static_cast<std::size_t>(heldFirst_ - aheadFirst_) * size;
    const std::size_t bytes = static_cast<std::size_t>(heldEnd_ - heldFirst_) * size;
    const std::uint64_t offset = recordOffset(heldFirst_);
    // Emptied before the write: after a failure the buffer is forgotten, and a later call, such as
    // the destructor's, must not write from it.
    heldFirst_ = heldEnd_ = 0;
    try {
        file_.writeAt(offset, first, bytes);
    } catch (...) {
        forgetReadAhead();
        throw;
    }
}

void BeatRecordFile::writeGathered() {
    if (gathered_.empty()) return;
    try {
        file_.writeAt(recordOffset(written_), gathered_.data(), gathered_.size());
    } catch (...) {
        // The beats that could not be written are given up and the count falls back to what the
        // file holds, so ids handed out since the last successful write are no longer valid.
        count_ = written_;
        gathered_.clear();
        forgetReadAhead();
        throw;
    }
    written_ = count_;
    gathered_.clear();
}

// Replaces the whole record, class id included, so the beat must be complete. An id out of range
// is ignored without an error.
void BeatRecordFile::updateBeat(const TBeat& beat) {
    if (beat.id < 0 || beat.id >= count_) return;
    encode(beat);
    writeRecordBytes(beat.id, 0, record_.data(), record_.size());
}

// Changes just the four bytes of the class id, so the other stored values are not encoded again.
void BeatRecordFile::writeClassId(std::int32_t i, std::int32_t classId) {
    if (i < 0 || i >= count_) return;
    unsigned char field[4];
    platform::putInt32(field, classId);
    writeRecordBytes(i, classIdOffset_, field, sizeof field);
}

// Sends the bytes to wherever the record currently lives: the gathered batch, the read-ahead
// buffer while updates are held, or the file. The callers have checked the index, and the bytes
// must lie within one record.
void BeatRecordFile::writeRecordBytes(std::int32_t i, std::size_t offset, const unsigned char* bytes,
                                      std::size_t count) {
    if (i >= written_) {
        const std::size_t at = static_cast<std::size_t>(i - written_) * record_.size() + offset;
        std::copy(bytes, bytes + count, gathered_.begin() + static_cast<std::ptrdiff_t>(at));
        return;
    }
    if (holdUpdates_ && isReadAhead(i)) {
        const std::size_t at = static_cast<std::size_t>(i - aheadFirst_) * record_.size() + offset;
        std::copy(bytes, bytes + count, ahead_.begin() + static_cast<std::ptrdiff_t>(at));
        // An empty range starts at this record; otherwise it widens to include it. Holding 7 and
        // then 4 gives [4, 8).
        heldFirst_ = heldEnd_ > heldFirst_ ? std::min(heldFirst_, i) : i;
        heldEnd_ = std::max(heldEnd_, i + 1);
        return;
    }
    try {
        file_.writeAt(recordOffset(i) + offset, bytes, count);
    } catch (...) {
        forgetReadAhead();
        throw;
    }
    // Done after the file write succeeded, so that the buffered copy agrees with the file and a
    // following getBeat sees the change.
    if (isReadAhead(i)) {
        const std::size_t at = static_cast<std::size_t>(i - aheadFirst_) * record_.size() + offset;
        std::copy(bytes, bytes + count, ahead_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void BeatRecordFile::encode(const TBeat& beat) {
    using namespace platform;
    unsigned char* r = record_.data();
    // The buffer still has the previous beat's bytes, and the unused gaps are not written below.
    std::fill(record_.begin(), record_.end(), 0);
    putInt32(r + timeAt, storedMs32(beat.time));
    putInt16(r + durationAt, storedMs16(beat.duration));
    putInt16(r + rrAt, storedMs16(beat.getValue(TBeat::RR)));
    putInt16(r + averageRRAt, storedMs16(beat.getValue(TBeat::AverageRR)));
    putFloat32(r + heartRateAt, static_cast<float>(beat.getValue(TBeat::HeartRate)));
    if (layout_.hasPacemakerPulse) {
        putInt32(r + pacemakerAt, truncateSaturated<std::int32_t>(beat.getValue(TBeat::PacemakerPulse)));
    }
    putInt32(r + classIdOffset_, beat.classId);

    for (int c = 0; c < channelCount_; ++c) {
        unsigned char* block = r + firstChannelOffset_ + channelBlockBytes * static_cast<std::size_t>(c);
        const auto measure = [&](int m) { return beat.getMeasure(c, m); };
        // Zero marks an unset time, since decode accepts positive values only. A wave at 0 ms
        // therefore reads back as unset.
        const auto msIfSet = [&](int m) { return beat.hasMeasure(c, m) ? measure(m) : 0.0; };
        const auto whole16 = [&](int m) { return truncateSaturated<std::int16_t>(measure(m)); };
        putInt32(block + fiducialAt, storedMs32(measure(TBeat::Fiducial)));
        // The wave codes from PWave to TWave must stay consecutive and in stored order, because
        // the offset comes from the code: the third wave is at 4 + 4 * 2 = 12.
        for (int m = TBeat::PWave; m <= TBeat::TWave; ++m) {
            putInt32(block + firstWaveAt + 4 * static_cast<std::size_t>(m - TBeat::PWave), storedMs32(msIfSet(m)));
        }
        putInt16(block + pPolarityAt, whole16(TBeat::PPolarity));
        putInt16(block + qrsPolarityAt, whole16(TBeat::QrsPolarity));
        putInt16(block + tPolarityAt, whole16(TBeat::TPolarity));
        putFloat32(block + energyAt, static_cast<float>(measure(TBeat::QrsEnergy)));
        putFloat32(block + energyMeanAt, static_cast<float>(measure(TBeat::QrsEnergyMean)));
        // Zero is a genuine ST level or slope, so these two need a marker of their own.
        putInt16(block + stLevelAt, beat.hasMeasure(c, TBeat::StLevel) ? whole16(TBeat::StLevel) : unsetStValue);
        putInt16(block + stSlopeAt, beat.hasMeasure(c, TBeat::StSlope) ? whole16(TBeat::StSlope) : unsetStValue);
        putInt16(block + qrsDurationAt, storedMs16(msIfSet(TBeat::QrsDuration)));
        putInt16(block + qrsAmplitudeAt, beat.hasMeasure(c, TBeat::QrsAmplitude) ? whole16(TBeat::QrsAmplitude) : 0);
        putInt16(block + prAt, storedMs16(msIfSet(TBeat::PrInterval)));
        putInt16(block + qtAt, storedMs16(msIfSet(TBeat::QtInterval)));
    }
}

void BeatRecordFile::decode(std::int32_t i, const unsigned char* r, TBeat& out) const {
    using namespace platform;
    // Unset measures are skipped below, so values left from the beat last held in out must go
    // first.
    out.clear();
    out.setId(i, signal_);
    out.time = fromMs(getInt32(r + timeAt));
    out.duration = fromMs(getInt16(r + durationAt));
    out.classId = getInt32(r + classIdOffset_);
    // Validity has no field of its own; a negative class id marks the beat as not valid.
    out.valid = out.classId >= 0;
    out.setValue(TBeat::RR, fromMs(getInt16(r + rrAt)));
    out.setValue(TBeat::AverageRR, fromMs(getInt16(r + averageRRAt)));
    out.setValue(TBeat::HeartRate, getFloat32(r + heartRateAt));
    if (layout_.hasPacemakerPulse) out.setValue(TBeat::PacemakerPulse, getInt32(r + pacemakerAt));

    for (int c = 0; c < channelCount_; ++c) {
        const unsigned char* block = r + firstChannelOffset_ + channelBlockBytes * static_cast<std::size_t>(c);
        const auto msIfPositive = [&](int m, std::int32_t ms) {
            if (ms > 0) out.setMeasure(c, m, fromMs(ms));
        };
        // Set even when it is 0, unlike the wave times after it.
        out.setMeasure(c, TBeat::Fiducial, fromMs(getInt32(block + fiducialAt)));
        for (int m = TBeat::PWave; m <= TBeat::TWave; ++m) {
            msIfPositive(m, getInt32(block + firstWaveAt + 4 * static_cast<std::size_t>(m - TBeat::PWave)));
        }
        out.setMeasure(c, TBeat::PPolarity, getInt16(block + pPolarityAt));
        out.setMeasure(c, TBeat::QrsPolarity, getInt16(block + qrsPolarityAt));
        out.setMeasure(c, TBeat::TPolarity, getInt16(block + tPolarityAt));
        out.setMeasure(c, TBeat::QrsEnergy, getFloat32(block + energyAt));
        out.setMeasure(c, TBeat::QrsEnergyMean, getFloat32(block + energyMeanAt));
        for (const auto& [m, at] : {std::pair{TBeat::StLevel, stLevelAt}, std::pair{TBeat::StSlope, stSlopeAt}}) {
            const std::int16_t stored = getInt16(block + at);
            // -999 is the lowest value that is kept; -1000 and below leave the measure unset.
            if (stored > unsetStValue) out.setMeasure(c, m, stored);
        }
        msIfPositive(TBeat::QrsDuration, getInt16(block + qrsDurationAt));
        // Zero or less means unset, as with the times, but the amplitude is not scaled from
        // milliseconds.
        if (const std::int16_t amplitude = getInt16(block + qrsAmplitudeAt); amplitude > 0) {
            out.setMeasure(c, TBeat::QrsAmplitude, amplitude);
        }
        msIfPositive(TBeat::PrInterval, getInt16(block + prAt));
        msIfPositive(TBeat::QtInterval, getInt16(block + qtAt));
    }
}

} // namespace zazudi::beats
