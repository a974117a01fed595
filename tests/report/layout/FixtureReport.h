#pragma once

#include <memory>
#include <string>

#include "ReportFixtureStudy.h"
#include "platform/TDateTime.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/ReportTemplate.h"
#include "report/variables/ReportVariableResolver.h"

// The report template prepared for the report variables' fixture study (26 hours, three channels,
// two events): the resolver answers the variables, the data sets move its cursors as the report
// form's do. No graphic view is put in, so the placeholders print as their empty frames.
namespace zazudi::test {

class FixtureReport {
public:
    FixtureReport() {
        fixture.study.studyDateTime = kDate;
        fixture.study.recordingDateTime = kDate;
        context.study = &fixture.study;
        context.recordingStart = platform::parseStudyDate(kDate).value_or(0.0);
        context.amplitudeText = "10";
        context.database = fixture.database.get();
    }

    std::unique_ptr<report::engine::PreparedReport> prepare(const report::engine::ReportTemplate& layout) {
        report::engine::ReportCallbacks callbacks;
        callbacks.dataSets["dataSummary"] = rows(summary_, 1, [](int) {});
        callbacks.dataSets["data24hourTable"] = rows(hours24_, 24, [this](int row) { context.hourRow = row; });
        callbacks.dataSets["data48hourTable"] = rows(hours48_, 24, [this](int row) { context.hourRow = 24 + row; });
        callbacks.dataSets["dataEventStrips"] =
            rows(events_, fixture.events.getCount(), [this](int row) { context.eventIndex = row; });
        callbacks.dataSets["dataEventStripSegments"] = rows(segments_, 1, [](int) {});
        callbacks.dataSets["dataFullDisclosureSegments"] =
            rows(pages_, 2, [this](int row) { context.fullDisclosurePageStart = 1200.0 * row; });
        callbacks.getValue = [this](const std::string& name) { return resolver.resolve(name); };
        return report::engine::prepareReport(layout, callbacks);
    }

    static constexpr const char* kDate = "20240311093750";
    ReportFixtureStudy fixture;
    report::ReportContext context;
    report::ReportVariableResolver resolver{context};

private:
    struct Cursor {
        int count = 0;
        int current = 0;
    };

    template <class Move>
    static report::engine::UserDataSet rows(Cursor& cursor, int count, Move move) {
        cursor.count = count;
        return {[&cursor, move] { move(cursor.current = 0); }, [&cursor, move] { move(++cursor.current); },
                [&cursor] { return cursor.current >= cursor.count; }};
    }

    Cursor summary_, hours24_, hours48_, events_, segments_, pages_;
};

} // namespace zazudi::test
