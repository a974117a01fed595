#pragma once

namespace zazudi::workflow {

// Takes the blocks an acquisition reads, in order, on the thread that reads them. The acquisition
// dialog's worker hands each one to the GUI thread here and waits until it is appended.
class IBlockSink {
public:
    // bytes: the block as read, count raw bytes (0 to 8192), valid only during the call; percent:
    // the source's progress after that read. False stops the copy before the next read, as a
    // cancel request does. A block that can not be taken throws; the copy then fails with its text.
    virtual bool takeBlock(const signed char* bytes, int count, int percent) = 0;

protected:
    ~IBlockSink() = default;
};

} // namespace zazudi::workflow
