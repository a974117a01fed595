/*
 * Holds what signals share: shape, length, observers and a cache of sample blocks. Each channel
 * and block has an entry in the table that setChannelCount maps, so that call comes before any
 * caching. cacheBlock fills an entry through loadBlock, and cache_ lists the filled entries for
 * evictBlock and freeAllBlocks to find.
 */
#include "signal/TSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <sys/mman.h>

#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "signal/SignalErrors.h"

namespace zazudi::signal {

TSignal::TSignal(const std::type_info& blockSampleType)
    : blockSampleType_(&blockSampleType), blockTable_(nullptr, UnmapTable{0}) {}

// Unmaps the table but frees no cached blocks, so freeAllBlocks has to run before this.
TSignal::~TSignal() = default;

void TSignal::UnmapTable::operator()(BlockEntry* table) const noexcept { ::munmap(table, bytes); }

void TSignal::appendInterleaved(const signed char[], int) { notifyObservers(); }

void TSignal::appendChannels(const signed char* const[], int) { notifyObservers(); }

void TSignal::notifyChanged() { notifyObservers(); }

TChannel* TSignal::getChannel(int index) const noexcept {
    return index >= 0 && index < channelCount_ ? channels_[index].get() : nullptr;
}

double TSignal::getDuration() const { return static_cast<double>(sampleCount_) / samplingRate_; }

double TSignal::samplesToSeconds(int n) const { return static_cast<double>(n) / samplingRate_; }

int TSignal::secondsToSamples(double seconds) const {
    // The added half makes the cast round to nearest: 0.007 s at 250 per second gives 1.75, then
    // 2.25, then 2. The negated test below also catches NaN, which becomes the lowest int.
    const double samples = samplingRate_ * seconds + 0.5;
    // Out-of-range values saturate instead of overflowing the conversion.
    if (!(samples > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(samples < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(samples);
}

void TSignal::setResolution(int bits) {
    resolution_ = bits;
    // Each range is set again after the new resolution is stored, so that anything the channel
    // derives from both stays in step.
    for (int c = 0; c < channelCount_; ++c) channels_[c]->setRange(channels_[c]->getMinimum(), channels_[c]->getMaximum());
}

void TSignal::setRange(double min, double max) {
    for (int c = 0; c < channelCount_; ++c) channels_[c]->setRange(min, max);
}

void TSignal::setPacemakerMark(int value) { pacemakerMark_ = value; }

void TSignal::setPacemaker(bool on) { pacemaker_ = on; }

void TSignal::setDeviceVersion(std::string version) {
    // The number is read without the user's locale, so "3.5" is 3.5 whatever the decimal separator.
    const double number = platform::parseDouble(version).value_or(0.0);
    // Exactly 3.0 gives no mark, and neither does unreadable text, which counts as 0.0.
    pacemakerMark_ = number > 3.0 ? kPacemakerMark : kNoPacemakerMark;
}

void TSignal::addObserver(TSignalObserver* observer) { observers_.push_back(observer); }

void TSignal::removeObserver(TSignalObserver* observer) { observers_.remove(observer); }

void TSignal::notifyObservers() {
    // The next element is taken before each call, so an observer may remove itself.
    for (auto it = observers_.begin(); it != observers_.end();) {
        TSignalObserver* observer = *it++;
        observer->signalChanged();
    }
}

void TSignal::cacheBlock(int channel, int block, BlockEntry& target) {
    // Room is made before loading, and a load that yields null leaves the entry empty and
    // unlisted.
    if (cache_.size() > static_cast<std::size_t>(kCacheLimit)) evictBlock();
    void* data = loadBlock(channel, block);
    if (!data) return;
    target.data = data;
    target.lockCount = 0;
    cache_.push_back(&target);
}

// On true the cache owns data; on false it stays with the caller. A filled entry is never
// replaced, since a reader may hold its block.
bool TSignal::cacheGivenBlock(int channel, int block, void* data) {
    if (!data || !isReadable(channel, block)) return false;
    BlockEntry& target = entry(channel, block);
    if (target.data) return false;
    if (cache_.size() > static_cast<std::size_t>(kCacheLimit)) evictBlock();
    target.data = data;
    target.lockCount = 0;
    cache_.push_back(&target);
    return true;
}

void TSignal::evictBlock() noexcept {
    // The search starts at the front, while new blocks join at the back. Locked blocks are passed
    // over, so with all of them locked the cache grows beyond its limit.
    const auto victim = std::find_if(cache_.begin(), cache_.end(),
                                     [](const BlockEntry* cached) { return cached->lockCount == 0 && cached->data; });
    if (victim == cache_.end()) return;
    freeBlock((*victim)->data);
    (*victim)->data = nullptr;
    cache_.erase(victim);
}

void TSignal::freeAllBlocks() noexcept {
    // Lock counts are not looked at, so no reader may still be using a block.
    for (BlockEntry* cached : cache_) {
        freeBlock(cached->data);
        cached->data = nullptr;
    }
    cache_.clear();
}

void TSignal::setChannelCount(int count) {
    if (count < 1 || count > kMaxChannels) {
        throw platform::ZazudiError(errors::kInvalidChannelCount, "channels: " + platform::formatInt(count));
    }
    // All bits zero is an empty entry: no data, no locks.
    const std::size_t bytes = static_cast<std::size_t>(count) * kMaxBlocks * sizeof(BlockEntry);
    // The table is mapped at full size once, so entries never move as the recording grows and the
    // pointers in cache_ stay valid. Pages take memory only when touched.
    void* table = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (table == MAP_FAILED) throw std::bad_alloc();
    // This unmaps any earlier table, so cache_ must not point into it by now.
    blockTable_ = std::unique_ptr<BlockEntry[], UnmapTable>(static_cast<BlockEntry*>(table), UnmapTable{bytes});
    channelCount_ = count;
    for (int c = 0; c < count; ++c) channels_[c] = std::make_unique<TChannel>(c, this);
}

void TSignal::setLength(int sampleCount, int blockCount) {
    // Checked before either count is stored, so a refused length leaves the old one.
    if (blockCount < 0 || blockCount > kMaxBlocks || sampleCount < 0) {
        throw platform::ZazudiError(errors::kRecordingTooLong, "blocks: " + platform::formatInt(blockCount));
    }
    sampleCount_ = sampleCount;
    blockCount_ = blockCount;
}

void TSignal::copyShapeOf(const TSignal& input) {
    // The channel count goes first because it creates the channels that the later steps fill in.
    // Sampling rate and length are left to the caller.
    setChannelCount(input.getChannelCount());
    setSampleWidth(input.getSampleWidth());
    setResolution(input.getResolution());
    for (int c = 0; c < channelCount_; ++c) {
        const TChannel* source = input.getChannel(c);
        channels_[c]->setName(source->getName());
        channels_[c]->setRange(source->getMinimum(), source->getMaximum());
    }
    setPacemakerMark(input.getPacemakerMark());
    setBlockSize(input.getBlockSize());
}

} // namespace zazudi::signal
