#pragma once

namespace zazudi::workflow {

// A bar that shows a position between a minimum and a maximum: the main window's analysis
// progress bar, or any stand-in for it.
class IProgressBar {
public:
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setPosition(int position) = 0;
    virtual int getMaximum() const = 0;

protected:
    ~IProgressBar() = default;
};

} // namespace zazudi::workflow
