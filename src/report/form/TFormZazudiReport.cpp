/*
 * Turns a study into a prepared report by adapting a report template and answering the engine's
 * callbacks while it prints. Setting the study fixes the recording start, language and number
 * forms, reads the options, hides bands and pages, and adds graphic views over the template's
 * placeholder memos. Preparing then runs the engine: the data sets move the row, event and page
 * cursors, and the value and before-print callbacks read those cursors to resolve texts and fill
 * each object by its name. The study has to be set first, because objects are left unfilled
 * without one. Warnings gather during the run and are shown once it has ended.
 */
#include "report/form/TFormZazudiReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "components/RtfBridge.h"
#include "database/TECGFilter.h"
#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/Prompts.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "report/engine/Band.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PictureObject.h"
#include "report/engine/ReportUnits.h"
#include "report/engine/RichTextObject.h"
#include "report/form/IReportProgress.h"
#include "report/form/ReportFillings.h"
#include "report/form/ReportRiskScale.h"
#include "report/layout/ZazudiReportTemplate.h"
#include "report/variables/ReportFormatSettings.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"
#include "analysis/TValue.h"
#include "signal/TSignal.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"
#include "study/TZazudiStudy.h"
#include "workflow/WholeRecording.h"

namespace zazudi::report::form {

namespace {

// Event strips are drawn at 25 mm a second.
constexpr double kPaperMmPerSecond = 25.0;

// How an object of the template is filled, by its name.
enum class Filling {
    logo,
    conclusion,
    trend,
    eventStrip,
    referenceStrip,
    // The two Extra fillings draw the continuation of a long event: their start lies eventSegment_
    // strip lengths after the event's own.
    eventStripExtra,
    referenceStripExtra,
    histogram,
    plot,
    spectrum3D,
    // The four risk fillings all go to fillRisk, which tells the memos apart by their names again.
    riskIndicator,
    riskHigh,
    riskMedium,
    riskLow,
    fullDisclosure,
    sign,
};

// Ties an object name to its filling. A prefix row also matches any longer name that begins with
// it, so a new row whose name starts with a prefix row's name must stand before that row.
struct DispatchRow {
    // Also the key into the trend, histogram and plot row tables of the fillings, so the name must
    // be spelled the same there.
    const char* name;
    bool prefix;  // the name begins with it, followed by the channel number from 1
    Filling filling;
};

// First match wins; names compare case-sensitively.
constexpr DispatchRow kDispatch[] = {
    {"PictureLogo", false, Filling::logo},
    {"RichTextConclusion", false, Filling::conclusion},
    {"BPMTrendGraphic", false, Filling::trend},
    {"EventStripGraphic", false, Filling::eventStrip},
    {"ReferenceStripGraphic", false, Filling::referenceStrip},
    {"EventStripGraphicExtra", false, Filling::eventStripExtra},
    {"ReferenceStripGraphicExtra", false, Filling::referenceStripExtra},
    {"RRHistogramGraphic", false, Filling::histogram},
    {"RRAvgTrendGraphic", false, Filling::trend},
    {"PVCTrendGraphic", false, Filling::trend},
    {"PSVCTrendGraphic", false, Filling::trend},
    {"STHistogramGraphic", true, Filling::histogram},
    {"STTrendGraphic", true, Filling::trend},
    {"NNHist", false, Filling::histogram},
    {"NNDiffHist", false, Filling::histogram},
    {"LorenzPlot", false, Filling::plot},
    {"SDNN24Trend", false, Filling::trend},
    {"RMSSD24Trend", false, Filling::trend},
    {"PNN5024Trend", false, Filling::trend},
    {"AVGNN5Trend", false, Filling::trend},
    {"SDNN5Trend", false, Filling::trend},
    {"PSDPlot", false, Filling::plot},
    {"PSDAwakePlot", false, Filling::plot},
    {"PSDAsleepPlot", false, Filling::plot},
    {"VLFPowerTrend", false, Filling::trend},
    {"LFPowerTrend", false, Filling::trend},
    {"HFPowerTrend", false, Filling::trend},
    {"PSD3DPlot", false, Filling::spectrum3D},
    {"MemoRiskIndicator", false, Filling::riskIndicator},
    {"MemoRiskHigh", false, Filling::riskHigh},
    {"MemoRiskMedium", false, Filling::riskMedium},
    {"MemoRiskLow", false, Filling::riskLow},
    {"FullDisclosureGraphic", false, Filling::fullDisclosure},
    {"QTvsRRPlotGraphic", true, Filling::plot},
    {"QTTrendGraphic", true, Filling::trend},
    {"QTcvsRRPlotGraphic", true, Filling::plot},
    {"QTcTrendGraphic", true, Filling::trend},
    {"PRHistogramGraphic", true, Filling::histogram},
    {"PRTrendGraphic", true, Filling::trend},
    {"PictureSign", false, Filling::sign},
};

// The channel number after a prefix, as "%d" reads it; nothing without one.
std::optional<int> channelNumber(std::string_view rest) {
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy. Text
    // after the digits is ignored: "2b" reads as 2.
    const std::string text(rest);
    int number = 0;
    if (std::sscanf(text.c_str(), "%d", &number) != 1) return std::nullopt;
    return number;
}

// Serves the trend, histogram and plot tables alike, whose rows each carry a name. Null when no
// row has exactly that name, in which case the caller leaves the view unfilled.
template <class Row>
const Row* findRow(std::span<const Row> rows, const char* name) {
    for (const Row& row : rows)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// The returned pointer addresses the chain's output but shares ownership of the chain, so the
// whole filter lives as long as somebody holds its output. The input is handed over by address,
// and the returned pointer does not keep it alive.
std::shared_ptr<signal::TSignal> displayFilter(const database::TZazudiDatabase& database, signal::TSignal& input) {
    auto chain = std::make_shared<database::TECGFilter>(&input, database);
    return std::shared_ptr<signal::TSignal>(chain, chain->getOutput());
}

// Four flags whatever the recording's channel count is, in channel order from 0.
std::vector<unsigned char> channelFlags(const std::array<bool, 4>& flags) {
    return {flags[0], flags[1], flags[2], flags[3]};
}

// The view groups of the options, in the order the views are created.
struct ViewGroup {
    // The group's views are made only when this option is on; several groups may share one flag.
    PrintFlag flag;
    const char* className;
    const char* viewName;     // followed by 1..3 when perChannel
    const char* placeholder;  // likewise
    // When true, three views are made, and the number 1 to 3 is added to both names.
    bool perChannel;
};

// Each view name must also stand in kDispatch, as a prefix row when perChannel is true. The view
// is filled by looking up its name just before it prints, so a name known only here would give a
// view that stays empty.
constexpr ViewGroup kViewGroups[] = {
    {PrintFlag::BPMGraphic, "TfrxTrendView", "BPMTrendGraphic", "memoBPMTrend", false},
    {PrintFlag::RRGraphic, "TfrxHistogramView", "RRHistogramGraphic", "MemoRRHistogram", false},
    {PrintFlag::RRGraphic, "TfrxTrendView", "RRAvgTrendGraphic", "MemoRRAvgTrend", false},
    {PrintFlag::PVCGraphic, "TfrxTrendView", "PVCTrendGraphic", "MemoPVCTrend", false},
    {PrintFlag::PSVCGraphic, "TfrxTrendView", "PSVCTrendGraphic", "MemoPSVCTrend", false},
    {PrintFlag::STGraphic, "TfrxHistogramView", "STHistogramGraphic", "MemoSTHistogram", true},
    {PrintFlag::STGraphic, "TfrxTrendView", "STTrendGraphic", "MemoSTTrend", true},
    {PrintFlag::HRVTimeGraphic, "TfrxHistogramView", "NNHist", "MemoNNHist", false},
    {PrintFlag::HRVTimeGraphic, "TfrxHistogramView", "NNDiffHist", "MemoNNDiffHist", false},
    {PrintFlag::HRVTimeGraphic, "TfrxTrendView", "SDNN24Trend", "MemoSDNN24Trend", false},
    {PrintFlag::HRVTimeGraphic, "TfrxTrendView", "RMSSD24Trend", "MemoRMSSD24Trend", false},
    {PrintFlag::HRVTimeGraphic, "TfrxTrendView", "PNN5024Trend", "MemoPNN5024Trend", false},
    {PrintFlag::HRVTimeGraphic, "TfrxTrendView", "AVGNN5Trend", "MemoAVGNN5Trend", false},
    {PrintFlag::HRVTimeGraphic, "TfrxTrendView", "SDNN5Trend", "MemoSDNN5Trend", false},
    {PrintFlag::HRVTimeGraphic, "TfrxPlotView", "LorenzPlot", "MemoLorenzPlot", false},
    {PrintFlag::HRVFreqGraphic, "TfrxPlotView", "PSDPlot", "MemoPSDPlot", false},
    {PrintFlag::HRVFreqGraphic, "TfrxPlotView", "PSDAwakePlot", "MemoPSDAwakePlot", false},
    {PrintFlag::HRVFreqGraphic, "TfrxPlotView", "PSDAsleepPlot", "MemoPSDAsleepPlot", false},
    {PrintFlag::HRVFreqGraphic, "TfrxTrendView", "VLFPowerTrend", "MemoVLFPowerTrend", false},
    {PrintFlag::HRVFreqGraphic, "TfrxTrendView", "LFPowerTrend", "MemoLFPowerTrend", false},
    {PrintFlag::HRVFreqGraphic, "TfrxTrendView", "HFPowerTrend", "MemoHFPowerTrend", false},
    {PrintFlag::HRVFreqGraphic, "TfrxPlot3DView", "PSD3DPlot", "MemoPSD3DPlot", false},
    {PrintFlag::QTGraphic, "TfrxPlotView", "QTvsRRPlotGraphic", "MemoQTvsRRPlot", true},
    {PrintFlag::QTGraphic, "TfrxTrendView", "QTTrendGraphic", "MemoQTTrend", true},
    {PrintFlag::QTGraphic, "TfrxPlotView", "QTcvsRRPlotGraphic", "MemoQTcvsRRPlot", true},
    {PrintFlag::QTGraphic, "TfrxTrendView", "QTcTrendGraphic", "MemoQTcTrend", true},
    {PrintFlag::PRGraphic, "TfrxHistogramView", "PRHistogramGraphic", "MemoPRHistogram", true},
    {PrintFlag::PRGraphic, "TfrxTrendView", "PRTrendGraphic", "memoPRTrend", true},
};

// The bands of a table option: header, the rows of hours 1-24, those of hours 25-48, and a footer.
struct TableBands {
    PrintFlag flag;
    const char* header;
    const char* detail;
    // Hidden as well when the table is printed but the study has no more than 24 hours.
    const char* detail48;
    const char* footer;  // may be null
};

// The first two rows must stay the summary and bradycardia tables: applyReportOptions takes them
// by position, then handles the graphics, then walks through the remaining rows.
constexpr TableBands kTableBands[] = {
    {PrintFlag::SummaryTable, "bandSummaryTableHeader", "bandSummaryTableDetail", "bandSummaryTableDetail48", nullptr},
    {PrintFlag::BradyTable, "bandBradyTableHeader", "bandBradyTableDetail", "bandBradyTableDetail48", nullptr},
    {PrintFlag::STTable, "bandSTTableHeader", "bandSTTableDetail", "bandSTTableDetail48", nullptr},
    {PrintFlag::HRVTimeTable, "bandHRVTimeTableHeader", "bandHRVTimeTableDetail", "bandHRVTimeTableDetail48",
     "bandHRVTimeTableFooter"},
    {PrintFlag::HRVFreqTable, "bandHRVFreqTableHeader", "bandHRVFreqTableDetail", "bandHRVFreqTableDetail48",
     "bandHRVFreqTableFooter"},
};

// A graphic band has no parts that depend on the study's length, so its flag alone decides whether
// it is hidden.
struct GraphicBand {
    PrintFlag flag;
    const char* band;
};

constexpr GraphicBand kGraphicBands[] = {
    {PrintFlag::BPMGraphic, "bandBPMGraphic"},         {PrintFlag::RRGraphic, "bandRRGraphic"},
    {PrintFlag::PVCGraphic, "bandPVCGraphic"},         {PrintFlag::PSVCGraphic, "bandPSVCGraphic"},
    {PrintFlag::STGraphic, "bandSTGraphic"},           {PrintFlag::HRVTimeGraphic, "bandHRVTimeGraphic"},
    {PrintFlag::HRVFreqGraphic, "bandHRVFreqGraphic"}, {PrintFlag::QTGraphic, "bandQTGraphic"},
    {PrintFlag::PRGraphic, "bandPRGraphic"},
};

// Maps the class names used in kViewGroups and applyReportOptions to new objects. An unknown class
// name gives null, which createGraphicView logs before leaving the placeholder as it is.
std::unique_ptr<engine::ReportObject> makeView(const std::string& className, const std::string& name) {
    using namespace graphics;
    if (className == "TfrxFullDisclosureView") return std::make_unique<TfrxFullDisclosureView>(name);
    if (className == "TfrxHistogramView") return std::make_unique<TfrxHistogramView>(name);
    if (className == "TfrxPlot3DView") return std::make_unique<TfrxPlot3DView>(name);
    if (className == "TfrxPlotView") return std::make_unique<TfrxPlotView>(name);
    if (className == "TfrxTrendView") return std::make_unique<TfrxTrendView>(name);
    if (className == "TfrxSignalView") return std::make_unique<TfrxSignalView>(name);
    if (className == "TfrxEcgView") return std::make_unique<TfrxEcgView>(name);
    return nullptr;
}

} // namespace

// Takes over the template, which setStudy later changes in place by hiding bands and pages, adding
// views and translating its literals.
TFormZazudiReport::TFormZazudiReport(std::unique_ptr<engine::ReportTemplate> layout,
                                     const database::TZazudiDatabase& database)
    : report_(std::move(layout)), database_(database) {
    context_.database = &database_;
}

// Loads the built-in template into an object of its own, so the changes made for one report do not
// reach another form's template.
TFormZazudiReport::TFormZazudiReport(const database::TZazudiDatabase& database)
    : TFormZazudiReport(std::make_unique<engine::ReportTemplate>(layout::loadZazudiReportTemplate()), database) {}

TFormZazudiReport::~TFormZazudiReport() = default;

// Without settings the strips show the unfiltered signal at the view's own scale, and the
// amplitude text is empty. The factory, when given, replaces the built-in display filter, but it
// is called only if the settings ask for a filtered ECG.
void TFormZazudiReport::setEcgSettings(std::optional<views::EcgStripSettings> settings,
                                       StripFilterFactory filterFactory) {
    ecgView_ = std::move(settings);
    // The parameter has been moved from by now, so the amplitude text is read from ecgView_.
    context_.amplitudeText = ecgView_ ? ecgView_->amplitudeText : std::string();
    filterFactory_ = std::move(filterFactory);
}

// A configured language wins as it stands, even one outside the list. Otherwise the system
// language must equal one of the four codes exactly: "pt" gives "pt", while "de" or a longer form
// such as "es_AR" gives "en".
std::string TFormZazudiReport::chooseReportLanguage(const std::string& setting, const std::string& systemLanguage) {
    if (!setting.empty()) return setting;
    for (const char* language : {"en", "es", "it", "pt"})
        if (systemLanguage == language) return language;
    return "en";
}

// The study must not be null. It is kept as a plain pointer and not owned, so it has to outlive
// its use by this form, prepare included. The date is parsed before anything is stored, so a study
// whose date does not read throws and leaves the previous context in place.
void TFormZazudiReport::setStudy(study::TZazudiStudy* study) {
    const std::optional<double> start = platform::parseStudyDate(study->recordingDateTime);
    if (!start) {
        throw platform::ZazudiError(platform::tr("La fecha de grabación no es válida"), study->recordingDateTime);
    }
    context_.study = study;
    context_.recordingStart = *start;
    // The report speaks its own language whatever the desktop shows: the template's literals are
    // looked up in that language's catalogue and the application's language is left alone. Its
    // numbers too, in the variables and the graphic views: "0.3 mm" in an English report even on a
    // desktop that writes "0,3".
    context_.language = chooseReportLanguage(database_.getConfigValue("language/report"), systemLanguage_);
    // Must be set before applyReportOptions runs, because the views created there receive these
    // number forms.
    context_.numberForms = reportFormatSettings(context_.language, platform::formatSettings());
    readReportOptions();
    applyReportOptions();
    layout::translateReportTemplate(*report_, context_.language);
}

// Describes the recording to the option reader so that the stored range can be placed against it.
// A study without a signal gives a span of zero seconds and no channels.
void TFormZazudiReport::readReportOptions() {
    study::TZazudiStudy& study = *context_.study;
    RecordingSpan recording;
    recording.start = context_.recordingStart;
    if (study.signal) {
        recording.seconds = study.signal->getDuration();
        recording.channelCount = study.signal->getChannelCount();
    }
    if (study.reportData) {
        // The qualification is needed: inside this method the plain name would find the member
        // function and not the free function that reads the options.
        options_ = form::readReportOptions(*study.reportData, recording);
    } else {
        // The defaults have all print flags off, so pages 2 to 10 and 12 are hidden below, while
        // page 11 still depends on the events.
        options_ = ReportOptions{};
    }
}

// A name that the template does not have is passed over, so a template may leave out bands.
void TFormZazudiReport::hideBand(const char* name) {
    if (auto* band = report_->find<engine::Band>(name)) band->setVisible(false);
}

// Adapts the template to the options in three steps: hide the bands of unwanted tables and
// graphics, lay views over the placeholders of the wanted ones, then hide the pages that have
// nothing left to print. It needs the study, the options and the number forms to be in place.
void TFormZazudiReport::applyReportOptions() {
    // A count of 24 still hides the rows for hours 25 to 48; a count of 25 keeps them.
    const bool longStudy = context_.study->getHourCount() > 24;
    auto tables = std::begin(kTableBands);
    // A table that is switched off loses all its bands, the optional footer included. One that is
    // printed loses only its second-day rows, and only for a study of at most 24 hours.
    auto applyTable = [&](const TableBands& table) {
        if (!options_.print(table.flag)) {
            for (const char* band : {table.header, table.detail, table.detail48, table.footer})
                if (band) hideBand(band);
        } else if (!longStudy) {
            hideBand(table.detail48);
        }
    };
    // The tables and graphics in the order of the options.
    applyTable(*tables++);  // summary
    applyTable(*tables++);  // bradycardia
    for (const GraphicBand& graphic : kGraphicBands)
        if (!options_.print(graphic.flag)) hideBand(graphic.band);
    for (; tables != std::end(kTableBands); ++tables) applyTable(*tables);

    for (const ViewGroup& group : kViewGroups) {
        if (!options_.print(group.flag)) continue;
        if (!group.perChannel) {
            createGraphicView(group.placeholder, group.className, group.viewName);
            continue;
        }
        for (int channel = 1; channel <= 3; ++channel) {
            // The number is the channel counted from 1. For channel 2 the view "STTrendGraphic2"
            // goes over "MemoSTTrend2", and reportBeforePrint turns the 2 back into channel index
            // 1.
            const std::string number = std::to_string(channel);
            createGraphicView(group.placeholder + number, group.className, group.viewName + number);
        }
    }
    // Made whatever the options say, since the event strips have no print flag of their own. The
    // width of this view also sets how many seconds a strip holds, which the dataEventStrips data
    // set works out when it starts.
    createGraphicView("MemoEventStrip", "TfrxSignalView", "EventStripGraphic");
    createGraphicView("MemoReferenceStrip", "TfrxEcgView", "ReferenceStripGraphic");
    if (options_.print(PrintFlag::CompleteEvent)) {
        createGraphicView("MemoEventStripExtra", "TfrxSignalView", "EventStripGraphicExtra");
    }
    createGraphicView("MemoReferenceStripExtra", "TfrxEcgView", "ReferenceStripGraphicExtra");
    if (options_.print(PrintFlag::FullDisclosure)) {
        createGraphicView("MemoFullDisclosure", "TfrxFullDisclosureView", "FullDisclosureGraphic");
    }

    // Can only hide, never show, and ignores a page number that the template does not have. Where
    // a page carries several tables or graphics, the condition joins their flags with "and", so
    // that one wanted item is enough to keep the page.
    auto hidePage = [this](int number, bool hide) {
        if (!hide) return;
        if (engine::ReportPage* page = report_->page(number)) page->setVisible(false);
    };
    const auto off = [this](PrintFlag flag) { return !options_.print(flag); };
    // A range wholly outside the recording hides the page even with the option on; prepare then
    // tells the user why it is absent.
    hidePage(12, off(PrintFlag::FullDisclosure) || options_.fullDisclosureFit == RangeFit::outside);
    hidePage(10, off(PrintFlag::PRGraphic));
    hidePage(9, off(PrintFlag::QTGraphic));
    hidePage(8, off(PrintFlag::HRVFreqTable));
    hidePage(7, off(PrintFlag::HRVFreqGraphic));
    hidePage(6, off(PrintFlag::HRVTimeTable));
    hidePage(5, off(PrintFlag::HRVTimeGraphic));
    hidePage(4, off(PrintFlag::STGraphic) && off(PrintFlag::STTable));
    hidePage(3, off(PrintFlag::BPMGraphic) && off(PrintFlag::RRGraphic) && off(PrintFlag::PVCGraphic) &&
                    off(PrintFlag::PSVCGraphic));
    hidePage(2, off(PrintFlag::SummaryTable) && off(PrintFlag::BradyTable));
    // Events left out of the report printed a page with only its header and footer.
    const study::TZazudiEventList* events = context_.study->eventList;
    // nextShownEvent returns the event count when no event is marked for the report, so reaching
    // the count means there is nothing to print.
    hidePage(11, !events || nextShownEvent(0) >= events->getCount());
}

// Lays a new view over a placeholder memo and adds it to the same parent, with the same rectangle
// and frame. The placeholder itself stays in the template. If the placeholder, its parent or the
// view class is not found, the gap is logged and the template is left unchanged.
void TFormZazudiReport::createGraphicView(const std::string& placeholderName, const std::string& className,
                                          const std::string& viewName) {
    auto* placeholder = report_->find<engine::ReportObject>(placeholderName);
    std::unique_ptr<engine::ReportObject> view = makeView(className, viewName);
    if (!placeholder || !placeholder->parent() || !view) {
        log::Traza::getInstance().print(log::modules::GUI, "Informe: sin marcador %s para %s", placeholderName.c_str(),
                                        viewName.c_str());
        return;
    }
    if (auto* graphic = dynamic_cast<graphics::TfrxCustomGraphicView*>(view.get())) {
        graphic->setNumberForms(context_.numberForms);
    }
    // The rectangle has to be copied before the placeholder is enlarged below, or the view would
    // grow with it and cover the placeholder's frame.
    view->setBounds(placeholder->bounds());
    view->setFrame(placeholder->frame());
    // Ownership passes to the parent here and the local pointer is empty afterwards, so the view
    // must be fully set up before this point.
    placeholder->parent()->addObject(std::move(view));
    // The placeholder's frame is drawn one unit outside the view's.
    placeholder->setBounds(placeholder->bounds().adjusted(-1, -1, 1, 1));
}

// Finds the first event at or after the given index that is marked for the report, and returns the
// event count when there is none. With four events of which 1 and 3 are marked, starting from 0
// gives 1, from 2 gives 3, and from 4 gives 4, the end. A negative index counts as 0; without an
// event list the result is 0, so callers check for the list themselves.
int TFormZazudiReport::nextShownEvent(int from) const {
    study::TZazudiEventList* events = context_.study ? context_.study->eventList : nullptr;
    if (!events) return 0;
    const int count = events->getCount();
    for (int i = std::max(from, 0); i < count; ++i) {
        const study::TZazudiEvent* event = events->getEvent(i);
        if (event && event->inReport) return i;
    }
    return count;
}

// Builds the three steps of a data set: go to the first row, go to the next, and tell whether the
// rows are used up. With first at 24 the rows are 24 to 47, and the set ends when the cursor
// reaches 48. Both hour tables move the same context_.hourRow, so one must finish before the other
// starts.
engine::UserDataSet TFormZazudiReport::hourTable(int first) {
    return {[this, first] { context_.hourRow = first; }, [this] { ++context_.hourRow; },
            [this, first] { return context_.hourRow >= first + 24; }};
}

// The keys are the data set names that the engine looks up. The closures keep a pointer to this
// form and move its cursors, so the form has to outlive every use of them.
std::map<std::string, engine::UserDataSet, std::less<>> TFormZazudiReport::dataSets() {
    std::map<std::string, engine::UserDataSet, std::less<>> sets;
    // A data set of exactly one row: starting it marks the row as pending, and the first step
    // forward clears the mark and ends the set.
    sets["dataSummary"] = {[this] { summaryRowPending_ = true; }, [this] { summaryRowPending_ = false; },
                           [this] { return !summaryRowPending_; }};
    sets["data24hourTable"] = hourTable(0);
    sets["data48hourTable"] = hourTable(24);
    sets["dataEventStrips"] = {
        [this] {
            // The strip's seconds at 25 mm a second of its printed width (96 units an inch).
            const auto* strip = report_->find<engine::ReportObject>("EventStripGraphic");
            // A strip 960 units wide is 10 inches or 254 mm, which makes 10.16 seconds. Without
            // the view the length is 0, and the segments data set below then ends at once.
            stripSeconds_ = strip ? strip->width() / engine::unitsPerMm / kPaperMmPerSecond : 0.0;
            context_.eventIndex = nextShownEvent(0);
        },
        [this] { context_.eventIndex = nextShownEvent(context_.eventIndex + 1); },
        [this] {
            const study::TZazudiEventList* events = context_.study ? context_.study->eventList : nullptr;
            return !events || context_.eventIndex >= events->getCount();
        }};
    // Counts the continuation strips of the current event, starting at 1 because segment 0 is the
    // event's first strip. With 8-second strips, an event of 20 seconds gets segments 1 and 2,
    // since 8 and 16 lie below 20 and 24 does not. An event of 8 seconds or less gets none.
    sets["dataEventStripSegments"] = {
        [this] { eventSegment_ = 1; }, [this] { ++eventSegment_; },
        [this] {
            // The check for a positive strip length also keeps the loop finite: with a length of 0
            // the product below would never reach the event's duration.
            if (!options_.print(PrintFlag::CompleteEvent) || stripSeconds_ <= 0.0) return true;
            // Relies on the event index set by dataEventStrips, so this set has to run within a
            // row of that one.
            const study::TZazudiEvent* event = context_.study->eventList->getEvent(context_.eventIndex);
            return !event || eventSegment_ * stripSeconds_ >= event->duration;
        }};
    // One row for each page, the cursor being the page's first second. The default layout of 30
    // lines of 40 seconds steps by 1200, so a range of 3600 seconds gives pages at 0, 1200 and
    // 2400 from its start. A last page that is only partly used still counts as a row.
    sets["dataFullDisclosureSegments"] = {
        [this] { context_.fullDisclosurePageStart = options_.fullDisclosureStart; },
        [this] {
            context_.fullDisclosurePageStart +=
                options_.fullDisclosureLinesPerPage * options_.fullDisclosureSecondsPerLine;
        },
        [this] {
            return context_.fullDisclosurePageStart - options_.fullDisclosureStart >= options_.fullDisclosureLength;
        }};
    return sets;
}

// Connects the engine to this form through closures that hold a pointer to it. The progress
// display is optional, and each callback checks for it when called.
engine::ReportCallbacks TFormZazudiReport::callbacks() {
    engine::ReportCallbacks callbacks;
    callbacks.dataSets = dataSets();
    callbacks.getValue = [this](const std::string& name) { return reportGetValue(name); };
    callbacks.beforePrint = [this](engine::ReportObject& object) { reportBeforePrint(object); };
    callbacks.progressStart = [this] {
        if (progress_) progress_->start(1);
    };
    // False asks the engine to stop, so a form without a progress display always answers true.
    callbacks.progress = [this](int sheet) { return !progress_ || progress_->progress(sheet); };
    callbacks.progressStop = [this] {
        if (progress_) progress_->stop();
    };
    return callbacks;
}

// Runs the engine over the adapted template and returns what it made. Warnings are collected first
// from the range check and then by the picture loading during the run, and they are shown only
// after a run that did not throw. An exception passes to the caller without those messages.
std::unique_ptr<engine::PreparedReport> TFormZazudiReport::prepare(platform::IPrompts& prompts) {
    // Both lists belong to a single run: cleared here, they let a second preparation warn and log
    // afresh.
    warnings_.clear();
    logged_.clear();
    if (options_.print(PrintFlag::FullDisclosure)) {
        if (options_.fullDisclosureFit == RangeFit::outside) {
            warnings_.push_back(platform::tr(
                "El rango del ECG comprimido está fuera de la grabación: el ECG comprimido no se imprime."));
        } else if (options_.fullDisclosureFit == RangeFit::clipped) {
            warnings_.push_back(platform::tr(
                "El rango del ECG comprimido excede la grabación: se imprime solo la parte grabada."));
        }
    }
    // Obtained once and held for the whole run, so that all strips and full-disclosure pages draw
    // the same signal. If it is empty, shownRecording falls back on the study's own.
    if (context_.study) recording_ = workflow::displayedRecording(*context_.study);
    std::unique_ptr<engine::PreparedReport> prepared;
    try {
        prepared = engine::prepareReport(*report_, callbacks());
    } catch (...) {
        // Released on the failing path as well, so the form does not hold on to the recording
        // between preparations.
        recording_.reset();
        throw;
    }
    recording_.reset();
    for (const std::string& warning : warnings_)
        prompts.message(platform::MessageKind::Warning, warning, platform::MessageButton::Ok,
                        platform::MessageButton::Ok);
    return prepared;
}

engine::ReportValue TFormZazudiReport::reportGetValue(const std::string& name) { return resolver_.resolve(name); }

// Writes at most one line for each object name in a run, however many times the object is printed.
// A second missing result of the same object is therefore not logged.
void TFormZazudiReport::logMissing(const std::string& object, std::string_view analysis, std::string_view key) {
    if (!logged_.insert(object).second) return;
    // The "%.*s" form passes the length with the text, because a string_view need not end in a
    // null character.
    log::Traza::getInstance().print(log::modules::GUI, "Informe: %s sin resultado %.*s/%.*s", object.c_str(),
                                    static_cast<int>(analysis.size()), analysis.data(), static_cast<int>(key.size()),
                                    key.data());
}

// Called for an object before it prints. It looks the name up in kDispatch, works out the channel,
// and hands the object to the matching fill method. A name without a row is left alone, and so is
// an object whose type does not fit its filling, because each cast is checked.
void TFormZazudiReport::reportBeforePrint(engine::ReportObject& object) {
    if (!context_.study) return;
    const std::string& name = object.name();
    const DispatchRow* match = nullptr;
    // Stays -1 for rows without a channel number, and the fillings receive it as such.
    int channel = -1;
    for (const DispatchRow& row : kDispatch) {
        if (!row.prefix) {
            if (name == row.name) {
                match = &row;
                break;
            }
            continue;
        }
        const std::size_t length = std::strlen(row.name);
        if (name.compare(0, length, row.name) != 0) continue;
        const std::optional<int> number = channelNumber(std::string_view(name).substr(length));
        // The row counts as matched even when no number follows, so that the check below logs the
        // name and does not pass over it silently.
        match = &row;
        channel = number ? *number - 1 : -1;
        break;
    }
    if (!match) return;
    // Indexes 0 to 3 are accepted, so the number in a name may run from 1 to 4.
    if (match->prefix && (channel < 0 || channel > 3)) {
        logMissing(name, "canal", name);
        return;
    }
    // The callback holds the object's name by reference, so this context is good only within the
    // present call.
    const FillContext fill{*context_.study, context_.recordingStart,
                           [this, &name](std::string_view analysis, std::string_view key) {
                               logMissing(name, analysis, key);
                           }};
    switch (match->filling) {
    case Filling::logo:
        if (auto* picture = dynamic_cast<engine::PictureObject*>(&object)) fillLogo(*picture);
        break;
    case Filling::sign:
        if (auto* picture = dynamic_cast<engine::PictureObject*>(&object)) fillSign(*picture);
        break;
    case Filling::conclusion:
        if (auto* rich = dynamic_cast<engine::RichTextObject*>(&object)) fillConclusion(*rich);
        break;
    // The row is looked up by the dispatch name, not the object's: "STTrendGraphic2" uses the row
    // "STTrendGraphic" together with channel 1. Histograms and plots work the same way.
    case Filling::trend:
        if (auto* view = dynamic_cast<graphics::TfrxTrendView*>(&object))
            if (const TrendRow* row = findRow(trendRows(), match->name)) fillTrend(*view, *row, channel, fill);
        break;
    case Filling::histogram:
        if (auto* view = dynamic_cast<graphics::TfrxHistogramView*>(&object))
            if (const HistogramRow* row = findRow(histogramRows(), match->name))
                fillHistogram(*view, *row, channel, fill);
        break;
    case Filling::plot:
        if (auto* view = dynamic_cast<graphics::TfrxPlotView*>(&object))
            if (const PlotRow* row = findRow(plotRows(), match->name)) fillPlot(*view, *row, channel, fill);
        break;
    case Filling::spectrum3D:
        if (auto* view = dynamic_cast<graphics::TfrxPlot3DView*>(&object)) fillSpectrum3D(*view, fill);
        break;
    case Filling::riskIndicator:
    case Filling::riskHigh:
    case Filling::riskMedium:
    case Filling::riskLow:
        if (auto* memo = dynamic_cast<engine::MemoObject*>(&object)) fillRisk(*memo);
        break;
    case Filling::eventStrip:
    case Filling::eventStripExtra:
    case Filling::referenceStrip:
    case Filling::referenceStripExtra: {
        // Without a current event the strip is left unfilled.
        const study::TZazudiEvent* event =
            context_.study->eventList ? context_.study->eventList->getEvent(context_.eventIndex) : nullptr;
        if (!event) break;
        const double d = stripSeconds_;
        const bool extra =
            match->filling == Filling::eventStripExtra || match->filling == Filling::referenceStripExtra;
        // For an event at second 100 with 8-second strips, segment 2 starts at 116. The reference
        // strip then starts at 108 and runs for 24 seconds, so the event strip's 116 to 124 is its
        // middle third.
        const double start = event->time + (extra ? eventSegment_ * d : 0.0);
        if (match->filling == Filling::eventStrip || match->filling == Filling::eventStripExtra) {
            fillEventStrip(object, start);
        } else {
            fillReferenceStrip(object, start - d);
        }
        break;
    }
    case Filling::fullDisclosure:
        fillFullDisclosure(object);
        break;
    }
}

// A file that does not load hides the picture and adds a warning that ends in its path. The same
// text is added only once in a run, because a picture may be printed on several pages.
void TFormZazudiReport::loadPicture(engine::PictureObject& picture, const std::string& path,
                                    const std::string& warning) {
    if (picture.loadFromFile(path)) {
        // Undoes the hiding left by an earlier load that failed.
        picture.setVisible(true);
        return;
    }
    picture.setVisible(false);
    std::string text = warning + path;
    if (std::find(warnings_.begin(), warnings_.end(), text) == warnings_.end()) warnings_.push_back(std::move(text));
}

void TFormZazudiReport::fillLogo(engine::PictureObject& picture) {
    const std::string path = database_.getConfigValue("institution/logo");
    // With no logo configured, the picture stays as the template has it and no warning is given.
    if (path.empty()) return;
    loadPicture(picture, path, platform::tr("Advertencia: no se pudo abrir el archivo con el logo de la institucion : "));
}

void TFormZazudiReport::fillSign(engine::PictureObject& picture) {
    // Only the first character counts: "1" prints the signature, while "0", "true" or an empty
    // setting hides it.
    if (database_.getConfigValue("institution/printSign").rfind('1', 0) != 0) {
        picture.setVisible(false);
        return;
    }
    const std::string path = database_.getConfigValue("institution/sign");
    if (path.empty()) return;
    loadPicture(picture, path, platform::tr("Advertencia: no se pudo abrir el archivo con la imagen de la rúbrica: "));
}

// A study without the property loads an empty text; the call is not skipped.
void TFormZazudiReport::fillConclusion(engine::RichTextObject& rich) {
    const auto found = context_.study->properties.find("conclusion");
    components::loadRtf(rich.document(), found == context_.study->properties.end() ? std::string() : found->second);
}

void TFormZazudiReport::fillRisk(engine::MemoObject& memo) {
    // The box and the pointer show the number the pointer's text prints: a value the physician
    // typed over "HRV/SDNN" wins over the analysis's.
    std::optional<double> sdnn = readRiskNumber(resolver_.resolve("HRV/SDNN"));
    // The resolver's answer was no number, so the analysis result is read directly. If that is
    // absent too, it is logged under this memo's name and the memo keeps the template's look.
    if (!sdnn) {
        const auto* result = dynamic_cast<const analysis::TValue*>(findStudyResult(
            *context_.study, "HRV", "SDNN",
            [this, &memo](std::string_view analysis, std::string_view key) { logMissing(memo.name(), analysis, key); }));
        if (!result) return;
        sdnn = result->value;
    }
    const std::string& name = memo.name();
    if (name == "MemoRiskIndicator") {
        const auto* area = report_->find<engine::ReportObject>("MemoRiskIndicatorArea");
        // The memo's present top counts as the 150 ms end of the scale. In an area 100 units tall,
        // an SDNN of 75 moves the pointer down by 50.
        if (area) memo.setTop(memo.top() + riskIndicatorOffset(*sdnn, area->height()));
        return;
    }
    // One value falls in exactly one box, so at most one of the three memos is emphasised; the
    // others return early with their template font and frame.
    const RiskBox box = riskBox(*sdnn);
    const bool marked = (name == "MemoRiskHigh" && box == RiskBox::high) ||
                        (name == "MemoRiskMedium" && box == RiskBox::medium) ||
                        (name == "MemoRiskLow" && box == RiskBox::low);
    if (!marked) return;
    memo.font.bold = true;
    memo.font.italic = false;
    memo.font.underline = false;
    memo.frame().width = 2.0;
}

// The recording held by prepare during a run, otherwise the study's signal, which may be null. The
// pointer carries no ownership, so it must not be kept beyond the run.
signal::TSignal* TFormZazudiReport::shownRecording() const {
    return recording_ ? recording_.get() : context_.study->signal;
}

// Gives the signal for the event and reference strips, or null when there is no recording.
// Filtering applies only if the ECG settings ask for it, and the given factory is preferred to the
// built-in chain.
std::shared_ptr<signal::TSignal> TFormZazudiReport::stripSignal() {
    signal::TSignal* own = shownRecording();
    if (!own) return nullptr;
    if (ecgView_ && ecgView_->filteredEcg) {
        if (filterFactory_) return filterFactory_(*own);
        return displayFilter(database_, *own);
    }
    // An empty owner combined with a plain address makes a pointer that never deletes the signal,
    // which belongs to the study or to recording_. Callers can thus treat the filtered and
    // unfiltered cases alike.
    return std::shared_ptr<signal::TSignal>(std::shared_ptr<void>(), own);
}

// Shows one strip length of signal from the given second. The vertical scale comes from the ECG
// settings' amplitude text; if there are no settings or the text gives no unit, the view keeps its
// own scale.
void TFormZazudiReport::fillEventStrip(engine::ReportObject& object, double start) {
    auto* view = dynamic_cast<graphics::TfrxSignalView*>(&object);
    if (!view) return;
    view->setRecordingStart(context_.recordingStart);
    // The strip's millivolts per centimetre: 10 mm/mV is 1.0.
    if (ecgView_)
        if (const std::optional<double> unit = views::heightUnitOf(ecgView_->amplitudeText)) view->setVerticalScale(*unit);
    view->setDuration(stripSeconds_);
    view->setStartTime(start);
    // The continuation strips show the same signal as the event's first strip, filtered or not:
    // one event, one filter.
    const std::shared_ptr<signal::TSignal> signal = stripSignal();
    if (signal) view->setSignal(*signal, context_.study->beatList);
}

// Shows the rhythm channel alone around an event strip. The caller passes a start one strip length
// before the event strip's, which puts the event strip in the middle of the three lengths drawn
// here.
void TFormZazudiReport::fillReferenceStrip(engine::ReportObject& object, double start) {
    auto* view = dynamic_cast<graphics::TfrxEcgView*>(&object);
    if (!view) return;
    view->setVerticalScale(0.5);
    view->setDuration(3 * stripSeconds_);
    view->setStartTime(start);
    view->setRecordingStart(0.0);
    std::vector<unsigned char> flags(4, 0);
    // The options reader keeps rhythmIndex to a channel of the recording, or 0, so it stays within
    // the four flags.
    flags[static_cast<std::size_t>(options_.rhythmIndex)] = 1;
    view->singleColumn = true;
    view->showTimeLabels = false;
    view->showGrid = false;
    view->showCalibration = false;
    const std::shared_ptr<signal::TSignal> signal = stripSignal();
    if (signal) view->setSignal(*signal, context_.study->beatList, flags);
}

// Fills one page of the range. It draws the recording as shownRecording gives it, without the
// strips' display filter.
void TFormZazudiReport::fillFullDisclosure(engine::ReportObject& object) {
    auto* view = dynamic_cast<graphics::TfrxFullDisclosureView*>(&object);
    signal::TSignal* recording = shownRecording();
    if (!view || !recording) return;
    view->setRecordingStart(context_.recordingStart);
    // Set by the dataFullDisclosureSegments data set, which moves it on by one page for each row.
    view->setStartTime(context_.fullDisclosurePageStart);
    // The line count and line length must be the same options that the data set multiplies for its
    // step; otherwise consecutive pages would overlap or leave gaps.
    view->setLineCount(options_.fullDisclosureLinesPerPage);
    view->setLineLength(options_.fullDisclosureSecondsPerLine);
    view->setGain(options_.fullDisclosureHeightFactor);
    view->setSignal(*recording, channelFlags(options_.fullDisclosurePrintChannel));
}

} // namespace zazudi::report::form
