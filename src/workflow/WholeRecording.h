#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "signal/TBlockSignal.h"
#include "signal/TSignalObserver.h"

namespace zazudi::study {
class TZazudiStudy;
}

// The signal of a study's recording with its trailing partial block readable. A recording file's
// signal serves whole blocks only, so a chain of filters over it never yields the last frames (up
// to one block less one, 16 s at 250 Hz); pre-processing copies the chain's output into the
// recording that replaces the study's, and that copy must hold every frame.
namespace zazudi::workflow {

// The interleaved frames that follow the signal's whole blocks in its recording file (the frames
// of its trailing partial block), read from the file's sample area at dataOffset. Empty when the
// signal has no partial block. The file must hold exactly the signal's frames (a trailing partial
// frame aside): a file of another length is not this signal's recording and throws "error reading
// file", as does a file that cannot be read.
std::vector<signed char> readTrailingFrames(const std::filesystem::path& recordingFile, int dataOffset,
                                            const signal::TSignal& recording);

// Reads as its input for the input's whole blocks; the trailing frames given at construction make
// one more block, zero-filled beyond them. Takes the input's shape (channels, names, ranges, rate,
// pacemaker mark, block size) at construction and does not follow its growth; the names and ranges
// are taken again whenever the input notifies its observers, so that a lead name or a gain set on
// the study's recording shows on the displays that read this one. Owns neither the input nor
// anything it reaches; must be destroyed before the input.
class WholeRecording : public signal::TBlockSignal<signed char>, private signal::TSignalObserver {
public:
    // trailingFrames: as readTrailingFrames gives them; frames beyond the input's sample count are
    // ignored.
    WholeRecording(signal::TSignal* input, std::vector<signed char> trailingFrames);
    ~WholeRecording() override;

    signal::TSignal* getInput() const noexcept { return input_; }
    const std::vector<signed char>& getTrailingFrames() const noexcept { return trailingFrames_; }
    // Frames of the trailing block, 0 when the input ends on a block border.
    int getTrailingFrameCount() const noexcept { return trailingFrameCount_; }

protected:
    void* loadBlock(int channel, int block) override;

private:
    void signalChanged() override;

    signal::TSignal* input_;
    std::vector<signed char> trailingFrames_;
    int trailingFrameCount_ = 0;
};

// The study's recording as the displays and the report show it, every frame readable: read in
// whole blocks only, its last seconds (up to 16 s at 250 Hz) were drawn as a flat line with beat
// marks on it. A recording file that cannot be read as the study's (damaged, or still being
// written) shows its whole blocks only, and the log says why; this never throws for the file.
std::unique_ptr<WholeRecording> displayedRecording(const study::TZazudiStudy& study);

} // namespace zazudi::workflow
