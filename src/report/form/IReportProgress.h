#pragma once

namespace zazudi::report::form {

// Where the report form tells which sheet the engine prepares: the page-counter dialog, or a test.
// Called on the GUI thread from inside the preparation.
class IReportProgress {
public:
    virtual ~IReportProgress() = default;
    // The preparation begins with that sheet.
    virtual void start(int sheet) = 0;
    // A sheet is done; false when the user asked to stop, which ends the preparation.
    virtual bool progress(int sheet) = 0;
    // Also after a stop or a failure.
    virtual void stop() = 0;
};

} // namespace zazudi::report::form
