#pragma once

namespace zazudi::beats {

class TBeat;
class TQRSDetector;

// Told of every beat a detector hands to its beat list, right after the append, synchronously
// inside TQRSDetector::processNextBlock or TQRSDetector::finish. The beat carries the id the list
// gave it; an invalid beat (a held early beat that turned out false) arrives with valid false.
class IQRSDetectorObserver {
public:
    virtual void beatDetected(TQRSDetector* sender, TBeat& beat) = 0;

protected:
    ~IQRSDetectorObserver() = default;
};

} // namespace zazudi::beats
