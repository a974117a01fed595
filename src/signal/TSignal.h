#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>

#include "signal/TChannel.h"
#include "signal/TSignalObserver.h"

// The sample store of the workstation: up to four channels of samples at one integer rate, cut
// into blocks of a fixed number of samples per channel. Blocks are produced on demand by the
// concrete signal (read from a recording file, computed by a filter or by resampling), kept in a
// small cache and released again. A block that a reader has locked is never released under it.
//
// Only whole blocks are readable: the samples of a trailing partial block count in the sample
// count and the duration, but read as 0 until the block is complete. Every read outside the
// readable samples, or of a channel the signal does not have, gives 0.
//
// Single-threaded: lock counts guard blocks against eviction, not against other threads.
namespace zazudi::signal {

class TSignal {
public:
    static constexpr int kMaxChannels = 4;
    // Entries of each channel's block table: with 4096-sample blocks at 250 samples per second
    // about 149 hours. Longer recordings are refused ("recording too long").
    static constexpr int kMaxBlocks = 32768;
    // A load while more blocks than this are cached first evicts the oldest unlocked one.
    static constexpr int kCacheLimit = 64;
    // The sample value with which recorders above version 3 mark a pacemaker pulse.
    static constexpr int kPacemakerMark = -128;
    // The mark of recordings without pacemaker marks: no 8-bit sample takes it.
    static constexpr int kNoPacemakerMark = -8192;

    virtual ~TSignal();
    TSignal(const TSignal&) = delete;
    TSignal& operator=(const TSignal&) = delete;

    // The sample, truncated toward zero for signals of doubles; 0 outside the readable samples.
    virtual int getSample(int channel, int index) = 0;
    // count samples from start on; every position outside the readable samples gives 0.0.
    virtual void getSamples(int channel, int start, int count, double out[]) = 0;
    // What VectorPropio::minMax gives over the count (at least one) samples that getSamples would
    // copy, without copying them.
    virtual void getSampleRange(int channel, int start, int count, double& min, double& max) = 0;
    // Append samples at the end; only the stored recording stores them, every signal notifies
    // its observers.
    virtual void appendInterleaved(const signed char frames[], int byteCount);
    virtual void appendChannels(const signed char* const channelArrays[], int samplesPerChannel);
    virtual void notifyChanged();

    int getChannelCount() const noexcept { return channelCount_; }
    // Null for an index outside 0 .. channel count - 1.
    TChannel* getChannel(int index) const noexcept;
    int getBlockSize() const noexcept { return blockSize_; }
    // Whole blocks per channel: the readable samples are 0 .. block count x block size - 1.
    int getBlockCount() const noexcept { return blockCount_; }
    int getSampleCount() const noexcept { return sampleCount_; }
    int getSamplingRate() const noexcept { return samplingRate_; }
    int getPacemakerMark() const noexcept { return pacemakerMark_; }
    // Pacemaker analysis is on for this recording.
    bool getPacemaker() const noexcept { return pacemaker_; }
    int getSampleWidth() const noexcept { return sampleWidth_; }
    int getResolution() const noexcept { return resolution_; }
    // The type of the values in this signal's blocks (signed char, or double for the filters
    // with double output).
    const std::type_info& getBlockSampleType() const noexcept { return *blockSampleType_; }

    // Sample count / sampling rate.
    double getDuration() const;
    double samplesToSeconds(int n) const;
    // sampling rate x seconds + 0.5, truncated toward zero (-0.1 s at 250 Hz gives -24).
    int secondsToSamples(double seconds) const;

    // Stores the resolution and recomputes every channel's scale from its own range.
    void setResolution(int bits);
    void setRange(double min, double max);
    void setPacemakerMark(int value);
    void setPacemaker(bool on);
    // The pacemaker mark from the recorder version: kPacemakerMark above version 3, otherwise
    // kNoPacemakerMark. A text that is not a number counts as 0. Locale-free.
    void setDeviceVersion(std::string version);

    // The block's values (block size of them, of the block sample type), loaded when not cached;
    // null outside the readable blocks or channels. The pointer stays valid until the matching
    // unlockBlock; every lock is paired with one unlock of the same channel and block.
    const void* lockBlock(int channel, int block);
    void unlockBlock(int channel, int block);

    // Observers are called in the order they were added; the same observer may be added twice.
    void addObserver(TSignalObserver* observer);
    // Removes every entry of the observer.
    void removeObserver(TSignalObserver* observer);

protected:
    explicit TSignal(const std::type_info& blockSampleType);

    // A newly allocated block of block-size values, or null when block is not below the block
    // count. Called only by lockBlock.
    virtual void* loadBlock(int channel, int block) = 0;
    // Frees a block made by loadBlock; null is ignored.
    virtual void freeBlock(void* block) noexcept = 0;

    void notifyObservers();
    // Caches data (made as loadBlock makes a block) as the block's values, unless the block is
    // cached already or not readable; true when taken, false when the caller keeps data.
    bool cacheGivenBlock(int channel, int block, void* data);
    // Whether a reader would find the block's values without their being loaded.
    bool holdsBlock(int channel, int block) noexcept {
        return isReadable(channel, block) && entry(channel, block).data;
    }
    // Whether any block has been read and is still held: the signal is being read.
    bool holdsAnyBlock() const noexcept { return !cache_.empty(); }
    // Releases the oldest cached block that nobody holds; at most one per call.
    void evictBlock() noexcept;
    // Releases every cached block. The destructor of the class that implements freeBlock calls it.
    void freeAllBlocks() noexcept;

    // For the concrete constructors. Creates the channels (named "", range 0 .. 0) and the block
    // table; a count outside 1 .. kMaxChannels throws "invalid channel count".
    void setChannelCount(int count);
    void setSamplingRate(int samplesPerSecond) noexcept { samplingRate_ = samplesPerSecond; }
    void setSampleWidth(int bits) noexcept { sampleWidth_ = bits; }
    void setBlockSize(int samples) noexcept { blockSize_ = samples; }
    // A block count beyond the block table throws "recording too long" and changes nothing.
    void setLength(int sampleCount, int blockCount);
    // For signals computed from another: its channel count, sample width and resolution, then each
    // channel's name and range (so that the scales follow), its pacemaker mark and block size.
    void copyShapeOf(const TSignal& input);

private:
    struct BlockEntry {
        void* data = nullptr;
        int lockCount = 0;
    };

    BlockEntry& entry(int channel, int block) noexcept {
        return blockTable_[static_cast<std::size_t>(channel) * kMaxBlocks + static_cast<std::size_t>(block)];
    }
    bool isReadable(int channel, int block) const noexcept {
        return block >= 0 && block < blockCount_ && channel >= 0 && channel < channelCount_;
    }
    void cacheBlock(int channel, int block, BlockEntry& target);

    const std::type_info* blockSampleType_;
    int channelCount_ = 0;
    std::unique_ptr<TChannel> channels_[kMaxChannels];
    int blockSize_ = 0;
    int blockCount_ = 0;
    // Spans the longest recording of every channel. Mapped straight from the system, whose untouched
    // pages stay unmapped and read as zero: a signal costs the pages its blocks use, not 1.5 MB
    // cleared each time one is made (opening a study makes several). calloc does not promise this:
    // once a large block has been freed, the C library serves the next one from its heap and clears
    // all of it.
    struct UnmapTable {
        std::size_t bytes;
        void operator()(BlockEntry* table) const noexcept;
    };
    std::unique_ptr<BlockEntry[], UnmapTable> blockTable_;
    std::list<BlockEntry*> cache_;  // in the order of loading
    std::list<TSignalObserver*> observers_;
    int sampleCount_ = 0;
    int samplingRate_ = 0;
    int pacemakerMark_ = kNoPacemakerMark;
    bool pacemaker_ = false;
    int sampleWidth_ = 8;
    int resolution_ = 8;
};

inline const void* TSignal::lockBlock(int channel, int block) {
    if (!isReadable(channel, block)) return nullptr;
    BlockEntry& target = entry(channel, block);
    if (!target.data) {
        cacheBlock(channel, block, target);
        if (!target.data) return nullptr;
    }
    ++target.lockCount;
    return target.data;
}

inline void TSignal::unlockBlock(int channel, int block) {
    if (!isReadable(channel, block)) return;
    BlockEntry& target = entry(channel, block);
    if (target.lockCount > 0) --target.lockCount;
}

} // namespace zazudi::signal
