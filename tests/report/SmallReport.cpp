/*
 * Builds a small report template as XML text, parses it, adds a counting graphic to every page and
 * has the engine prepare the result. The graphics share one atomic counter that goes up with every
 * construction or copy and down with every destruction. The template is local to the function, so
 * the graphics it holds leave the count when the function returns.
 */
#include "SmallReport.h"

#include <QPainter>
#include <atomic>
#include <string>

#include "report/engine/GraphicObject.h"
#include "report/engine/ReportPreparer.h"
#include "report/engine/TemplateReader.h"
#include "report/form/IReportProgress.h"

namespace zazudi::report::test {
namespace {

std::atomic<int> live{0};

class CountedGraphic : public engine::GraphicObject {
public:
    explicit CountedGraphic(std::string name) : GraphicObject(std::move(name)) { ++live; }
    // clone() copies through here. An implicit copy constructor would skip the increment while the
    // destructor still decrements, and the count would drift below the true number.
    CountedGraphic(const CountedGraphic& other) : GraphicObject(other) { ++live; }
    ~CountedGraphic() override { --live; }
    std::unique_ptr<ReportObject> clone() const override { return std::make_unique<CountedGraphic>(*this); }
    void draw(QPainter& painter, const engine::DrawContext& context) const override {
        painter.fillRect(context.target, QColor(0, 0, 200));
    }
};

} // namespace

int liveCountedGraphics() { return live; }

std::unique_ptr<engine::PreparedReport> smallReport(int sheets, form::IReportProgress* progress) {
    std::string xml = "<report>";
    for (int i = 1; i <= sheets; ++i) {
        xml += "<page name=\"Page" + std::to_string(i) + "\">"
               "<band name=\"Title" + std::to_string(i) + "\" kind=\"reportTitle\" height=\"200\">"
               "<rectangle name=\"Bar\" left=\"0\" top=\"0\" width=\"700\" height=\"30\" fill=\"#000000\"/>"
               "<memo name=\"Sheet\" left=\"0\" top=\"40\" width=\"300\" height=\"30\" size=\"14\">Hoja [PAGE#]</memo>"
               "<memo name=\"Counted" + std::to_string(i) + "\" left=\"0\" top=\"100\" width=\"100\" height=\"50\"></memo>"
               "</band></page>";
    }
    xml += "</report>";
    engine::ReportTemplate layout = engine::parseTemplate(xml);
    for (int i = 1; i <= sheets; ++i) {
        // The empty memo only marks a place: the graphic joins the same parent with the same
        // bounds, here 100 by 50 at top 100.
        auto* placeholder = layout.find<engine::ReportObject>("Counted" + std::to_string(i));
        auto& graphic = placeholder->parent()->createObject<CountedGraphic>("CountedGraphic");
        graphic.setBounds(placeholder->bounds());
    }
    engine::ReportCallbacks callbacks;
    if (progress) {
        // The callbacks keep the raw pointer, so the counter must outlive the preparation.
        callbacks.progressStart = [progress] { progress->start(1); };
        callbacks.progress = [progress](int sheet) { return progress->progress(sheet); };
        callbacks.progressStop = [progress] { progress->stop(); };
    }
    return engine::prepareReport(layout, callbacks);
}

} // namespace zazudi::report::test
