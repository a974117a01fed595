#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/FileIO.h"
#include "signal/TBlockSignal.h"

namespace zazudi::signal {

// The signal of a recording file (a study's ".ecg"): a header area of headerSize bytes (the XML
// header, zero-filled), then frames of one signed 8-bit sample per channel, channel 0 first, with
// no block headers and no trailer. Sample i of channel c of C channels lies at byte
// headerSize + i x C + c; the bytes of an incomplete last frame are not counted.
//
// The file stays open from construction to destruction. Appends go to the end of the file; the
// blocks already readable never change, so cached blocks stay valid.
template <typename T>
class TRawFileSignal : public TBlockSignal<T> {
public:
    static constexpr int kOpenExisting = 0;  // "rb+": the existing file, for reading and appending
    static constexpr int kCreate = 1;        // "wb+": created or emptied, then headerSize zero bytes
    // As kCreate, but under a temporary name: the file of that name stays as it was until commit.
    static constexpr int kReplace = 2;
    // The existing file, for reading only: a second reader of a recording another signal holds.
    static constexpr int kReadOnly = 3;
    static constexpr int kBlockSize = 4096;

    // Throws "invalid open mode" for any other mode (before touching the file), "invalid channel
    // count" outside 1..4, "error opening file" / "error creating file", "error reading file" for a
    // file shorter than its header area and "recording too long" beyond the block table. Nothing
    // is left open after a failure. Resolution 8, range -1.0 .. 1.0 on every channel, unnamed
    // channels, no pacemaker marks.
    TRawFileSignal(const std::filesystem::path& path, int channelCount, int samplingRate, int headerSize, int mode);

    // A second reader (kReadOnly) of the recording file that `like` reads: its resolution,
    // pacemaker mark and flag, channel names and ranges, so that it reads as `like` does. For
    // another thread, since a signal caches its blocks for one thread only.
    static std::unique_ptr<TRawFileSignal> openReaderLike(const std::filesystem::path& path, int headerSize,
                                                          const TSignal& like);

    // Reads min(length, header size) bytes from byte 0; returns how many were read.
    int readHeader(void* buffer, int length) const;
    // Rewrites the whole header area: min(length, header size) bytes, then zero bytes. The
    // samples behind it are not touched. Throws "error writing file".
    void writeHeader(const void* buffer, int length);
    // Makes the recording durable under its name as it stands (a kReplace one takes the name here);
    // once per committed state, never per block. Throws "error writing file", the name as it was.
    void commit() { file_.commit(); }

    // Writes the bytes unchanged at the end; a frame split between two calls is complete once the
    // second call has written the rest. A write that fails or falls short throws "error writing
    // file" and leaves the recording as it was; an append beyond the block table throws
    // "recording too long" before writing. Observers are notified after a successful append.
    void appendInterleaved(const signed char frames[], int byteCount) override;
    // samplesPerChannel frames, frame i holding channelArrays[0][i], channelArrays[1][i], ...
    void appendChannels(const signed char* const channelArrays[], int samplesPerChannel) override;

    // out[i] = frames[channel + i x channel count] for i from 0 to block size - 1.
    void deinterleave(const signed char frames[], T out[], int channel) const;

protected:
    // One read of channel count x block size bytes; a file cut short since reads as 0.
    void* loadBlock(int channel, int block) override;

private:
    void appendBytes(const signed char* bytes, std::uint64_t byteCount);
    void setLengthFromFileSize(std::uint64_t fileSize);

    std::filesystem::path path_;
    platform::BinaryFile file_;
    int headerSize_;
    std::uint64_t fileSize_ = 0;
    std::vector<signed char> frameBuffer_;
    int bufferedBlock_ = -1;  // the whole block whose frames frameBuffer_ holds, or -1
};

extern template class TRawFileSignal<signed char>;

} // namespace zazudi::signal
