#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "study/TZazudiEventList.h"

namespace zazudi::platform {
class ByteReader;
class ByteWriter;
}

namespace zazudi::study {

// The events kept in a study's ".events" file: 273-byte little-endian records without a header,
// one per event in list order: start (float64, s), duration (float64, s), the description
// (256 bytes of Windows-1252, at most 255 characters and a zero byte), in report (one byte, 1 or 0).
// The file is read whole when the list is opened and replaced whole, atomically, on save.
class TRawFileZazudiEventList : public TZazudiEventList {
public:
    static constexpr std::size_t kRecordSize = 273;
    static constexpr std::size_t kTextFieldSize = 256;

    // The largest file a study whose recording lasts that long can hold; a larger one is no study's.
    static std::uint64_t largestFile(double recordingSeconds);

    // Mode 0 reads the existing file ("error opening file" when it cannot); one larger than its
    // study can hold (largestFile, by the signal's length) is not read: the list is empty, damaged
    // and discarded, and tooLarge() tells why. Mode 1 creates an empty
    // file, replacing one there ("error creating file"); any other mode throws "invalid open mode".
    TRawFileZazudiEventList(signal::TSignal* signal, std::filesystem::path path, int mode);
    ~TRawFileZazudiEventList() override;
    TRawFileZazudiEventList(const TRawFileZazudiEventList&) = delete;
    TRawFileZazudiEventList& operator=(const TRawFileZazudiEventList&) = delete;

    std::int32_t getCount() const override;
    TZazudiEvent* getEvent(std::int32_t index) override;
    TZazudiEvent* addEvent() override;
    void deleteEvent(std::int32_t index) override;
    void save() override;
    void close() override;

    // Whether the file read was damaged: cut short within a record, or holding a record that no
    // writer makes (a start or duration that is no number or lies beyond any recording, an
    // in-report byte other than 0 and 1). The list then holds the events read before the damage
    // (and the whole fields of a record cut short).
    bool damaged() const noexcept { return damaged_; }
    bool tooLarge() const noexcept { return tooLarge_; }
    // Lets the list go without writing it, neither now nor when it is destroyed: the file stays
    // as it was read (a damaged file that could not be kept aside is never written over).
    void discard() noexcept { closed_ = true; }

private:
    // Adds the event of the next record; false at the end of the file. A record cut short keeps the
    // fields it holds whole (at least the start) and ends the file; a record no writer makes is
    // left out and ends the file. Either marks the file damaged.
    bool readEvent(platform::ByteReader& reader);
    static void writeEvent(platform::ByteWriter& writer, const TZazudiEvent& event);

    signal::TSignal* signal_;
    std::filesystem::path path_;
    std::vector<std::unique_ptr<TZazudiEvent>> events_;
    // The bytes this list last made durable: the road saves its study at every stage, the events
    // mostly unchanged, and a file that still holds them is not written again.
    std::optional<std::string> stored_;
    bool closed_ = false;
    bool damaged_ = false;
    bool tooLarge_ = false;
};

} // namespace zazudi::study
