#pragma once

#include <string>
#include <string_view>

namespace zazudi::signal {

// A recording handed out front to back as raw bytes: frames of one sample of every channel,
// first channel first, getBytesPerSample bytes each, not interpreted and not aligned to frames.
// Call rewind before the first read; then read while hasData. A read returns the bytes it got,
// 0 at the end of the data, and a negative count on a read error (a card pulled out, a bad
// sector), after which the data can not be trusted to be complete.
//
// A source serves one thread at a time; it is deleted through this interface.
class TSource {
public:
    virtual ~TSource() = default;

    // Positions the source on its first sample byte, learns the data size and clears an earlier
    // end or error.
    virtual void rewind() = 0;
    // False once a read has run into the end of the data.
    virtual bool hasData() const = 0;
    // Whole percent of the data read; 100 at the end.
    virtual int getProgress() const = 0;
    virtual int read(void* buffer, int n) = 0;
    // Ends a reading; the file is closed when the source is deleted.
    virtual void close() = 0;

    virtual int getChannelCount() const = 0;
    virtual int getSamplingRate() const = 0;  // frames per second
    virtual int getBytesPerSample() const = 0;
    virtual int getResolution() const = 0;  // bits
    virtual double getMinValue() const = 0;  // millivolts of the lowest sample value
    virtual double getMaxValue() const = 0;

    // A recorder property by key ("device_type", "version", ...); the empty text for a key the
    // source does not hold.
    virtual std::string getProperty(std::string_view key) const;
};

} // namespace zazudi::signal
