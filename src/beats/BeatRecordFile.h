#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "beats/TBeatList.h"
#include "platform/FileIO.h"

// The record file behind both beat file formats: fixed-size little-endian beat records after an
// optional header. Added beats are gathered in one buffer and written together, kBatch at a time
// and at flush; every other write goes to the file at once (or into the buffer, for a beat still
// in it). A batch that cannot be written throws "error writing file" from the addBeat or flush that
// wrote it, and none of its beats stays counted: the list ends at the last beat the file holds.
// Reads that run forward through the list (analyses, classification) take the records ahead of them
// in the same read and are then served from those; the object's own writes update them, so a read
// always gives what the list holds as long as no other object writes the file. The formats differ
// only in the header and in the pacemaker field (TRawFileBeatList, TRawFileBeatListV00).
//
// Record (C the signal's channel count; the file does not store it):
//   int32 time ms; int16 duration ms; int16 RR ms; int16 average RR ms; 2 reserved bytes;
//   float32 heart rate; [int32 pacemaker pulse sample, current format only]; int32 class id;
//   C channel blocks of 52 bytes (measures, see the source).
// Milliseconds are seconds × 1000 truncated toward zero; 16-bit fields saturate at ±32.767 s.
namespace zazudi::beats {

class BeatRecordFile : public TBeatList {
public:
    // s: the longest interval the 16-bit fields hold; longer ones are stored as this.
    static constexpr double longestStoredInterval = 32.767;
    // Added beats written together.
    static constexpr std::int32_t kBatch = 512;

    std::int32_t getCount() override { return count_; }
    // A record that cannot be read whole (the file shrank while open) answers false.
    bool getBeat(std::int32_t i, TBeat& out) override;
    bool getNextBeat(std::int32_t i, TBeat& out) override { return getBeat(i + 1, out); }
    bool getPreviousBeat(std::int32_t i, TBeat& out) override { return getBeat(i - 1, out); }
    bool getFirstBeat(TBeat& out) override { return getBeat(0, out); }
    bool getLastBeat(TBeat& out) override { return getBeat(count_ - 1, out); }
    // Throws "error writing file" when the batch it completes cannot be written; the batch's beats,
    // this one included, are then not counted.
    std::int32_t addBeat(const TBeat& beat) override;
    void updateBeat(const TBeat& beat) override;
    void deleteBeat(std::int32_t i) override { writeClassId(i, -1); }
    void undeleteBeat(std::int32_t i) override { writeClassId(i, 0); }
    // Writes the gathered beats and makes the records durable; a list made as a replacement takes
    // its file's name here. Throws "error writing file" as addBeat does.
    void flush() override;
    // Updates of records read ahead are then kept in the read-ahead records and written together
    // when the reads move on, at endUpdates and at flush.
    void beginUpdates() override { holdUpdates_ = true; }
    void endUpdates() override;

    std::size_t getRecordSize() const { return record_.size(); }

protected:
    struct Layout {
        std::uint64_t headerBytes;  // before record 0
        bool hasPacemakerPulse;     // the int32 of beat value 3
    };

    // mode: FileMode. Opens the existing file ("error opening file") or creates it, emptied or as a
    // replacement ("error creating file"); any other mode throws "invalid open mode". The subclass checks or
    // writes its header, then calls countRecords.
    BeatRecordFile(signal::TSignal* signal, std::filesystem::path path, std::int32_t mode, Layout layout);
    // Writes the gathered beats when it can; a list that was not flushed reports no failure.
    ~BeatRecordFile() override;

    platform::BinaryFile& file() { return file_; }
    // Counts the whole records after the header; a trailing partial record is not counted, and the
    // next beat added takes its place.
    void countRecords();

private:
    // Records read at once when a read follows closely on the one before.
    static constexpr std::int32_t kReadAhead = 256;
    static constexpr std::int32_t kForwardGap = 16;

    std::uint64_t recordOffset(std::int32_t i) const;
    void encode(const TBeat& beat);
    void decode(std::int32_t i, const unsigned char* r, TBeat& out) const;
    void writeClassId(std::int32_t i, std::int32_t classId);
    // Writes bytes at offset within record i, and into the records read ahead when they hold it.
    // A write that fails forgets them: the file may hold part of it.
    void writeRecordBytes(std::int32_t i, std::size_t offset, const unsigned char* bytes, std::size_t count);
    bool isReadAhead(std::int32_t i) const { return i >= aheadFirst_ && i - aheadFirst_ < aheadCount_; }
    // Drops the records read ahead, and the updates held in them (after a failed write, whose
    // records the file may then hold in part).
    void forgetReadAhead() noexcept {
        aheadCount_ = 0;
        heldFirst_ = heldEnd_ = 0;
    }
    // Writes the gathered beats; on a failure forgets them and throws.
    void writeGathered();
    // Writes the held updates; on a failure forgets the records read ahead and throws.
    void writeHeld();

    signal::TSignal* signal_;
    int channelCount_;
    Layout layout_;
    std::size_t classIdOffset_;
    std::size_t firstChannelOffset_;
    platform::BinaryFile file_;
    std::int32_t count_ = 0;    // the file's records and the gathered ones
    std::int32_t written_ = 0;  // the records in the file; beats written_ .. count_ - 1 are gathered
    std::vector<unsigned char> gathered_;
    std::vector<unsigned char> record_;  // reused by every write
    std::vector<unsigned char> ahead_;   // records aheadFirst_ .. aheadFirst_ + aheadCount_ - 1
    std::int32_t aheadFirst_ = 0;
    std::int32_t aheadCount_ = 0;
    std::int32_t lastRead_ = -1;
    bool holdUpdates_ = false;
    // Records heldFirst_ .. heldEnd_ - 1, all read ahead, hold updates the file does not have yet.
    std::int32_t heldFirst_ = 0;
    std::int32_t heldEnd_ = 0;
};

} // namespace zazudi::beats
