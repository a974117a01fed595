#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "report/engine/PreparedReport.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/ReportTemplate.h"
#include "report/form/ReportOptions.h"
#include "report/variables/ReportContext.h"
#include "report/variables/ReportVariableResolver.h"
#include "views/EcgStripSettings.h"

namespace zazudi::signal {
class TSignal;
}
namespace zazudi::workflow {
class WholeRecording;
}
namespace zazudi::platform {
class IPrompts;
}
namespace zazudi::report::engine {
class ReportObject;
class MemoObject;
class PictureObject;
class RichTextObject;
} // namespace zazudi::report::engine

namespace zazudi::report::form {

class IReportProgress;

// A display filter chain built over the study's signal for one strip; the pointer keeps the chain
// alive and points at its output.
using StripFilterFactory = std::function<std::shared_ptr<signal::TSignal>(signal::TSignal& input)>;

// The report of one study: the template cut down to the study's report options, the six data sets
// that drive its repeating bands, and the handlers that fill its objects and answer its variables
// while it prepares. Holds no window. Made for one build of the report; bound once with setStudy,
// then prepared (again, if wanted: every preparation starts from the first rows). GUI thread only.
class TFormZazudiReport {
public:
    // The database answers the settings (institution logo and signature, the report language, the
    // filters of a strip's display chain) and must outlive the form, as must the study.
    TFormZazudiReport(std::unique_ptr<engine::ReportTemplate> layout, const database::TZazudiDatabase& database);
    // On the study report's template (report/layout).
    explicit TFormZazudiReport(const database::TZazudiDatabase& database);
    ~TFormZazudiReport();
    TFormZazudiReport(const TFormZazudiReport&) = delete;
    TFormZazudiReport& operator=(const TFormZazudiReport&) = delete;

    // The ECG view the event strips follow; without it (the default) they take their own scale
    // and the study's own samples. The factory builds one chain per strip while the view shows
    // the filtered ECG; by default the database's display filter (database::TECGFilter).
    void setEcgSettings(std::optional<views::EcgStripSettings> settings, StripFilterFactory filterFactory = {});
    // The page counter; none by default.
    void setProgress(IReportProgress* progress) { progress_ = progress; }
    // The user-interface language of the system ("de", "es", ...), used when no report language is set.
    void setSystemLanguage(std::string language) { systemLanguage_ = std::move(language); }

    // Binds the study, reads its report options, cuts the template down to them, puts the graphic
    // views in place of their placeholders and translates the template into the report language.
    // A recording date that is not a date throws platform::ZazudiError before anything changes.
    void setStudy(study::TZazudiStudy* study);

    // Prepares the report; null when the user stopped it. The warnings gathered while it prepared
    // (a logo or signature that cannot be read) are shown afterwards, once each, through prompts:
    // a box in the middle of the preparation would stop a run without a screen.
    std::unique_ptr<engine::PreparedReport> prepare(platform::IPrompts& prompts);
    // The engine's handlers bound to this form, for a caller that runs the preparation itself.
    engine::ReportCallbacks callbacks();
    // The warnings of the last preparation, in the order they arose.
    const std::vector<std::string>& warnings() const noexcept { return warnings_; }

    engine::ReportTemplate& report() noexcept { return *report_; }
    const ReportOptions& options() const noexcept { return options_; }
    study::TZazudiStudy* study() const noexcept { return context_.study; }
    double recordingStart() const noexcept { return context_.recordingStart; }
    const std::string& reportLanguage() const noexcept { return context_.language; }

    // The current rows, as the handlers read them.
    int hourRow() const noexcept { return context_.hourRow; }
    int eventIndex() const noexcept { return context_.eventIndex; }
    int eventSegment() const noexcept { return eventSegment_; }
    double stripSeconds() const noexcept { return stripSeconds_; }
    double fullDisclosurePageStart() const noexcept { return context_.fullDisclosurePageStart; }

    // The engine's handlers.
    void reportBeforePrint(engine::ReportObject& object);
    engine::ReportValue reportGetValue(const std::string& name);

    // The report language: the setting when set, else the system's language when the report has a
    // catalogue of it (en, es, it, pt), else English.
    static std::string chooseReportLanguage(const std::string& setting, const std::string& systemLanguage);

private:
    void readReportOptions();
    void applyReportOptions();
    void createGraphicView(const std::string& placeholder, const std::string& className, const std::string& viewName);
    void hideBand(const char* name);
    engine::UserDataSet hourTable(int first);
    std::map<std::string, engine::UserDataSet, std::less<>> dataSets();
    int nextShownEvent(int from) const;

    void fillLogo(engine::PictureObject& picture);
    void fillSign(engine::PictureObject& picture);
    // On failure the picture is hidden and the warning, followed by the path, kept for after the preparation.
    void loadPicture(engine::PictureObject& picture, const std::string& path, const std::string& warning);
    void fillConclusion(engine::RichTextObject& rich);
    void fillRisk(engine::MemoObject& memo);
    void fillEventStrip(engine::ReportObject& object, double start);
    void fillReferenceStrip(engine::ReportObject& object, double start);
    void fillFullDisclosure(engine::ReportObject& object);
    // The recording the strips and pages are copied from: the study's, its last seconds readable
    // while a preparation runs.
    signal::TSignal* shownRecording() const;
    // That recording, or a chain built over it for one strip when the ECG view is filtered.
    std::shared_ptr<signal::TSignal> stripSignal();
    // Logs once per preparation that the object lacks its result.
    void logMissing(const std::string& object, std::string_view analysis, std::string_view key);

    std::unique_ptr<engine::ReportTemplate> report_;
    const database::TZazudiDatabase& database_;
    ReportContext context_;
    ReportVariableResolver resolver_{context_};
    ReportOptions options_;
    int eventSegment_ = 0;
    double stripSeconds_ = 0.0;
    bool summaryRowPending_ = false;
    std::optional<views::EcgStripSettings> ecgView_;
    StripFilterFactory filterFactory_;
    IReportProgress* progress_ = nullptr;
    std::string systemLanguage_;
    std::vector<std::string> warnings_;
    std::set<std::string> logged_;
    // The study's recording with its last seconds, while a preparation copies strips and pages out
    // of it: it reads the study's signal, which may close once the report is prepared.
    std::unique_ptr<workflow::WholeRecording> recording_;
};

} // namespace zazudi::report::form
