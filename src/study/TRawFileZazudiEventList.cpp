#include "study/TRawFileZazudiEventList.h"

#include <algorithm>
#include <cmath>

#include "log/Traza.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"
#include "platform/LittleEndian.h"
#include "platform/ZazudiError.h"
#include "signal/TSignal.h"

namespace zazudi::study {
namespace {

constexpr std::size_t kNumberSize = 8;
constexpr std::size_t kMaximumTextBytes = TRawFileZazudiEventList::kTextFieldSize - 1;
// Far beyond any recording (about 116 days): a start or a duration past it is no writer's. Starts a
// little before the recording are real (a patient's mark in its first seconds, an event entered by
// hand), so the bound holds on either side of zero.
constexpr double kLargestSeconds = 1.0e7;

bool isSeconds(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestSeconds; }

// Events come from the recorder's patient marks (a memory card holds at most 1,280), the two heart
// rate extremes and those the physician enters; a day's study has tens. One a second of recording
// is far beyond all of them together, and 10,000 more cover a full card in a study whose recording
// is short or not yet acquired (2.7 MB).
constexpr double kEventsPerSecond = 1.0;
constexpr std::uint64_t kEventsBeyondTheRecording = 10000;

} // namespace

TRawFileZazudiEventList::TRawFileZazudiEventList(signal::TSignal* signal, std::filesystem::path path, int mode)
    : signal_(signal), path_(std::move(path)) {
    if (mode == 0) {
        const std::uint64_t largest = largestFile(signal_ != nullptr ? signal_->getDuration() : 0.0);
        // Measured before it is read: a file of gigabytes is no study's, and reading it took minutes
        // and its size in memory, then wrote it back whole at the close.
        if (platform::BinaryFile(path_, platform::BinaryFile::Mode::ReadOnly).size() > largest) {
            damaged_ = true;
            tooLarge_ = true;
            closed_ = true;  // an empty list must never be written over what the file holds
            return;
        }
        const std::string bytes = platform::readWholeFile(path_, largest);
        platform::ByteReader reader(bytes, "error reading file");
        while (readEvent(reader)) {
        }
    } else if (mode == 1) {
        try {
            platform::replaceFileIfChanged(path_, {}, stored_);
        } catch (const platform::ZazudiError& error) {
            throw platform::ZazudiError("error creating file", error.detail());
        }
    } else {
        throw platform::ZazudiError("invalid open mode");
    }
}

std::uint64_t TRawFileZazudiEventList::largestFile(double recordingSeconds) {
    const double seconds = std::isfinite(recordingSeconds) ? std::clamp(recordingSeconds, 0.0, kLargestSeconds) : 0.0;
    return (static_cast<std::uint64_t>(seconds * kEventsPerSecond) + kEventsBeyondTheRecording) * kRecordSize;
}

TRawFileZazudiEventList::~TRawFileZazudiEventList() {
    if (closed_) return;
    try {
        save();
    } catch (const platform::ZazudiError& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al guardar los eventos: %s (%s)", error.what(),
                                        error.detail().c_str());
    } catch (const std::exception& error) {
        log::Traza::getInstance().print(log::modules::GUI, "Error al guardar los eventos: %s", error.what());
    }
}

std::int32_t TRawFileZazudiEventList::getCount() const { return static_cast<std::int32_t>(events_.size()); }

TZazudiEvent* TRawFileZazudiEventList::getEvent(std::int32_t index) {
    if (index < 0 || index >= getCount()) return nullptr;
    return events_[static_cast<std::size_t>(index)].get();
}

TZazudiEvent* TRawFileZazudiEventList::addEvent() {
    events_.push_back(std::make_unique<TZazudiEvent>(getCount(), signal_));
    return events_.back().get();
}

void TRawFileZazudiEventList::deleteEvent(std::int32_t index) {
    if (index < 0 || index >= getCount()) return;
    events_.erase(events_.begin() + index);
}

void TRawFileZazudiEventList::save() {
    platform::ByteWriter writer;
    for (const auto& event : events_) writeEvent(writer, *event);
    platform::replaceFileIfChanged(path_, std::string(writer.bytes()), stored_);
}

void TRawFileZazudiEventList::close() {
    save();
    closed_ = true;
}

bool TRawFileZazudiEventList::readEvent(platform::ByteReader& reader) {
    if (reader.remaining() == 0) return false;
    // From here on, every way out but the last is damage.
    damaged_ = true;
    if (reader.remaining() < kNumberSize) return false;
    const double time = reader.float64();
    if (!isSeconds(time)) return false;
    TZazudiEvent* event = addEvent();
    event->time = time;
    if (reader.remaining() < kNumberSize) return false;
    const double duration = reader.float64();
    if (!isSeconds(duration)) {
        events_.pop_back();
        return false;
    }
    event->duration = duration;
    if (reader.remaining() < kTextFieldSize) return false;
    event->setText(reader.fixedText(kTextFieldSize));
    if (reader.remaining() < 1) return false;
    const std::uint8_t inReport = reader.uint8();
    if (inReport > 1) {
        events_.pop_back();
        return false;
    }
    event->inReport = inReport != 0;
    damaged_ = false;
    return true;
}

void TRawFileZazudiEventList::writeEvent(platform::ByteWriter& writer, const TZazudiEvent& event) {
    writer.float64(event.time);
    writer.float64(event.duration);
    // The field keeps a terminating zero; a longer description loses its end, never half a character.
    writer.fixedText(platform::cutToCp1252Width(event.text, kMaximumTextBytes), kTextFieldSize);
    writer.uint8(event.inReport ? 1 : 0);
}

} // namespace zazudi::study
