// The study list of the open-study dialog and the study organizer on a database of 5,000 studies:
// reading and showing every study (budget 200 ms), and one keystroke in the search box, which
// filters the rows in memory and shows them again (budget 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include "LargeDatabase.h"
#include "OffscreenBenchmarks.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/StudyListWidget.h"

using zazudi::bench::kLargeDatabaseStudies;
using zazudi::bench::largeDatabase;
using zazudi::dialogs::StudyListWidget;

namespace {

// The list shown on the screen, so that each step includes the view's layout and painting.
struct ShownList {
    ShownList() : widget(nullptr) {
        widget.resize(600, 400);
        widget.show();
        QApplication::processEvents();
    }
    zazudi::database::TRawFileZazudiDatabase database;
    StudyListWidget widget;
};

void BM_FillStudyList(benchmark::State& state) {
    largeDatabase();
    ShownList shown;
    for (auto _ : state) {
        shown.widget.fill(shown.database);
        shown.widget.repaint();
        if (shown.widget.list().rows().size() != static_cast<std::size_t>(kLargeDatabaseStudies)) {
            state.SkipWithError("studies missing from the list");
        }
    }
}
BENCHMARK(BM_FillStudyList)->Unit(benchmark::kMillisecond);

// Typing the fourth letter of "lópe" and taking it back: a narrowing and a widening filter.
void BM_KeystrokeFilter(benchmark::State& state) {
    largeDatabase();
    ShownList shown;
    shown.widget.fill(shown.database);
    bool longer = true;
    for (auto _ : state) {
        shown.widget.edSearchFilter->setText(longer ? QStringLiteral("lópe") : QStringLiteral("lóp"));
        shown.widget.repaint();
        longer = !longer;
    }
}
BENCHMARK(BM_KeystrokeFilter)->Unit(benchmark::kMillisecond);

// The same keystroke with the list sorted by surname.
void BM_KeystrokeFilterBySurname(benchmark::State& state) {
    largeDatabase();
    ShownList shown;
    shown.widget.fill(shown.database);
    shown.widget.list().clickColumn(zazudi::dialogs::ColumnSurname);
    bool longer = true;
    for (auto _ : state) {
        shown.widget.edSearchFilter->setText(longer ? QStringLiteral("a") : QString());
        shown.widget.repaint();
        longer = !longer;
    }
}
BENCHMARK(BM_KeystrokeFilterBySurname)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zazudi::bench::runOffscreenBenchmarks(
        argc, argv, [] { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); });
}
