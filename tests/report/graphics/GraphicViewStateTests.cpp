// The state text of the report's graphic views: its items read back as they were written under any
// locale, every view drawn from its text exactly as it was filled, and a damaged text giving a view
// that draws nothing, with a log line, instead of a half-read one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MemorySignal.h"
#include "TestLog.h"
#include "TestSupport.h"
#include "analysis/TTrend.h"
#include "platform/FormatSettings.h"
#include "platform/ZazudiError.h"
#include "report/graphics/GraphicViewClasses.h"
#include "report/graphics/StateText.h"
#include "report/graphics/StripBeats.h"
#include "report/graphics/TfrxEcgView.h"
#include "report/graphics/TfrxFullDisclosureView.h"
#include "report/graphics/TfrxHistogramView.h"
#include "report/graphics/TfrxPlot3DView.h"
#include "report/graphics/TfrxPlotView.h"
#include "report/graphics/TfrxSignalView.h"
#include "report/graphics/TfrxTrendView.h"
#include "signal/TChannel.h"

namespace zazudi::report::graphics {
namespace {

using test::MemorySignal;

// The same ten items go through the writer and back through the reader under the C locale and a
// Spanish one, whose decimal comma would turn 0.5 into "0,5" if the text followed the locale.
TEST(StateText, ItemsReadBackUnderEveryLocale) {
    for (const char* locale : {"C", "es_ES.UTF-8"}) {
        const test::GlobalLocale scope(locale);
        StateTextWriter out;
        out.integer(-12);
        out.number(0.5);
        out.number(10.0);
        out.number(0.1);
        out.flag(true);
        out.text("Canal ¨1¨");
        out.text("");
        out.number(-1.0 / 3.0);
        out.number(std::numeric_limits<double>::quiet_NaN());
        out.number(-std::numeric_limits<double>::infinity());
        // The 38 characters end two letters into the first text, so they pin the plain form: a
        // point for decimals, 10 without a fraction, one space after a number or flag, and no
        // quotes or length before a text. 0.1 is written with 20 significant digits, more than the
        // 17 a double needs to come back exactly.
        EXPECT_EQ(out.str().substr(0, 38), "-12 0.5 10 0.10000000000000000555 1 Ca") << locale;
        StateTextReader in(out.str());
        // Items carry no tag for their type, so the reads must follow the writes in the same order
        // and with matching types.
        EXPECT_EQ(in.integer(-100, 100), -12);
        EXPECT_EQ(in.number(), 0.5);
        EXPECT_EQ(in.number(), 10.0);
        EXPECT_EQ(in.number(), 0.1);
        EXPECT_TRUE(in.flag());
        // The end mark inside a text would cut it when read: it is written as "?".
        EXPECT_EQ(in.text(31), "Canal ?1?");
        // An empty text still takes its place as an item; if it were dropped, this read would
        // swallow the number after it.
        EXPECT_EQ(in.text(31), "");
        EXPECT_EQ(in.number(), -1.0 / 3.0);
        // A trend's gap, and an open limit.
        EXPECT_TRUE(std::isnan(in.number()));
        EXPECT_EQ(in.number(), -std::numeric_limits<double>::infinity());
        // finish() throws on leftover items, as the LeftOver case below shows, so this also proves
        // that the reads used up the whole text.
        EXPECT_NO_THROW(in.finish());
    }
}

// The limit counts bytes: "ñ" takes two in UTF-8, so a limit of 2 holds exactly that letter, where
// counting characters would give "ña".
TEST(StateText, ATextIsCutBeforeACharacterItWouldSplit) {
    StateTextWriter out;
    out.text("ñandú");
    StateTextReader in(out.str());
    EXPECT_EQ(in.text(2), "ñ");
}

// Each damaged text is refused at the item where it goes wrong, never read past.
TEST(StateText, DamagedTextsAreRefused) {
    // Each reader first takes the good items, then meets the bad one. CutShort promises 3 numbers
    // and holds 2, so the third integer() must throw; CountBeyondTheText must fail in count()
    // itself, before a caller could loop or reserve by 100000000.
    const struct {
        const char* name;
        const char* text;
        std::function<void(StateTextReader&)> read;
    } cases[] = {
        {"CutShort", "3 1 2 ", [](StateTextReader& in) { for (std::size_t n = in.count(); n > 0; --n) in.integer(0, 9); }},
        {"WordForNumber", "1 abc ", [](StateTextReader& in) { in.integer(0, 9); in.number(); }},
        {"CountBeyondTheText", "100000000 1 2 3 ", [](StateTextReader& in) { in.count(); }},
        {"NegativeCount", "-1 ", [](StateTextReader& in) { in.count(); }},
        {"OutOfRange", "7 ", [](StateTextReader& in) { in.integer(0, 4); }},
        {"FlagNotZeroOrOne", "2 ", [](StateTextReader& in) { in.flag(); }},
        {"TextWithoutEnd", "1 abc", [](StateTextReader& in) { in.integer(0, 9); in.text(31); }},
        {"LeftOver", "1 2 ", [](StateTextReader& in) { in.integer(0, 9); in.finish(); }},
        {"NotANumber", "1.5.2 ", [](StateTextReader& in) { in.number(); }},
    };
    for (const auto& c : cases) {
        StateTextReader in(c.text);
        try {
            // A read that returns normally is the failure here. ADD_FAILURE does not end the test,
            // so the remaining cases still run.
            c.read(in);
            ADD_FAILURE() << c.name << ": read";
        } catch (const platform::ZazudiError& error) {
            // The message is the same constant for the whole table; what went wrong in a given
            // text belongs in detail(), which must not be empty.
            EXPECT_STREQ(error.what(), StateTextReader::kDamaged) << c.name;
            EXPECT_FALSE(error.detail().empty()) << c.name;
        }
    }
}

// Draws into the given size, whatever the view's own bounds are. A new QImage holds undefined
// pixels, so without the white fill two equal drawings could compare as different.
QImage drawn(const engine::GraphicObject& view, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.draw(painter, engine::DrawContext{QRectF(0, 0, width, height)});
    return image;
}

// 10,000 samples per channel at 250 Hz make 40 s, enough for the longest window below: full
// disclosure from 5 s with three lines of 10 s ends at 35 s.
std::unique_ptr<MemorySignal> threeChannels() {
    auto signal = std::make_unique<MemorySignal>(test::patternChannels(3, 250 * 40), 250, 250);
    const char* names[] = {"CH1", "V1 ñ", "Canal tres con un nombre largo"};
    for (int c = 0; c < 3; ++c) {
        signal->getChannel(c)->setName(names[c]);
        signal->getChannel(c)->setRange(-2.5, 2.5);
    }
    return signal;
}

// Repeatable values without a random source: 37 and 23 share no factor, so i * 37 % 23 runs 0, 14,
// 5, 19 and on through the 23 remainders before repeating. The values lie between offset and
// offset + 22 * scale.
analysis::TTrend series(int count, double step, double scale, double offset = -3.0) {
    analysis::TTrend trend;
    for (int i = 0; i < count; ++i) trend.add(i * step, scale * ((i * 37) % 23) + offset);
    return trend;
}

// Separators unlike the usual point and comma, so a restored view that lost them would print its
// scale numbers differently.
platform::FormatSettings spanishNumbers() {
    platform::FormatSettings forms;
    forms.decimalSeparator = ",";
    forms.thousandSeparator = ".";
    return forms;
}

// A view of each class filled as the report fills it, with settings away from the defaults.
struct FilledCase {
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits or underscores.
    const char* name;
    // The signal belongs to the caller; the chart classes ignore it and bring their own values.
    std::function<std::unique_ptr<TfrxCustomGraphicView>(signal::TSignal&)> fill;
};

const FilledCase kFilled[] = {
    {"Ecg",
     [](signal::TSignal& signal) {
         auto view = std::make_unique<TfrxEcgView>("EcgStrip");
         view->setStartTime(3.2);
         view->setDuration(7.5);
         view->setVerticalScale(0.5);
         view->setRecordingStart(46371.9);
         view->showGrid = false;
         // One flag per channel: the middle one is off, so a restored strip that lost the choice
         // of leads would not match.
         view->setSignal(signal, nullptr, {1, 0, 1});
         return view;
     }},
    {"Signal",
     [](signal::TSignal& signal) {
         auto view = std::make_unique<TfrxSignalView>("SignalStrip");
         view->setStartTime(12.0);
         view->setDuration(10.0);
         view->setSignal(signal, nullptr);
         return view;
     }},
    {"FullDisclosure",
     [](signal::TSignal& signal) {
         auto view = std::make_unique<TfrxFullDisclosureView>("FullDisclosure");
         view->setStartTime(5.0);
         view->setLineLength(10.0);
         view->setLineCount(3);
         view->setGain(1.5);
         view->setRecordingStart(46371.5);
         view->setSignal(signal, {0, 1, 1});
         return view;
     }},
    {"Trend",
     [](signal::TSignal&) {
         auto view = std::make_unique<TfrxTrendView>("Trend");
         view->chartState().setTimeLimits(46371.5, 46372.5);
         view->chartState().setValueLimits(-2.0, 2.0);
         view->chartState().setScaleInterval(1.0 / 48, 0.5);
         view->chartState().setNumberFormat("0.00");
         view->chartState().color = 0x2040C0;
         view->setStyle(1);
         // The limits are in days, the series in seconds from its start: 95 steps of 900 s are 23
         // h 45 min, inside the one-day axis. Values run from -3 to 1.4, so some fall below the
         // lower limit of -2.
         view->setValues(46371.5, series(96, 900.0, 0.2));
         return view;
     }},
    {"Histogram",
     [](signal::TSignal&) {
         auto view = std::make_unique<TfrxHistogramView>("Histogram");
         view->setMaxValue(2.0);
         view->setMinValue(0.2);
         view->setBinSize(0.05);
         view->setScaleInterval(0.2);
         view->setNumberFormat("0.0");
         // Values run from 0.25 to 0.25 + 22 * 0.07 = 1.79, inside the histogram's range of 0.2 to
         // 2.0.
         view->setValues(series(500, 1.0, 0.07, 0.25));
         return view;
     }},
    {"Plot",
     [](signal::TSignal&) {
         auto view = std::make_unique<TfrxPlotView>("Plot");
         std::vector<double> x;
         std::vector<double> y;
         // 17 and 13 share no factor, so the first 221 points are distinct and the last 79 repeat
         // earlier ones. x reaches 1.2 and y 1.12, both under the limit of 1.5.
         for (int i = 0; i < 300; ++i) {
             x.push_back(0.4 + (i % 17) * 0.05);
             y.push_back(0.4 + (i % 13) * 0.06);
         }
         view->setValues(static_cast<int>(x.size()), x.data(), y.data());
         view->chartState().setXValueLimits(0.0, 1.5);
         view->chartState().setYValueLimits(0.0, 1.5);
         view->chartState().setScaleInterval(0.25, 0.25);
         view->chartState().setNumberFormat("0.00", "0.0");
         view->setStyle(1);
         return view;
     }},
    {"Plot3D",
     [](signal::TSignal&) {
         auto view = std::make_unique<TfrxPlot3DView>("Plot3D");
         const std::vector<double> x = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
         const std::vector<double> y = {46371.5, 46371.54, 46371.58};
         std::vector<double> z;
         // One height per pair of x and y, 6 * 3 = 18 in one flat array; they stay within 0 to 10,
         // under the z limit of 12.
         for (std::size_t i = 0; i < x.size() * y.size(); ++i) z.push_back(static_cast<double>((i * 7) % 11));
         view->setValues(static_cast<int>(x.size()), static_cast<int>(y.size()), x.data(), y.data(), z.data());
         view->chartState().setXValueLimits(0, 0.5);
         view->chartState().setYValueLimits(46371.5, 46371.6);
         view->chartState().setZValueLimits(0, 12);
         view->chartState().setScaleInterval(0.05, 1.0 / 24, 4);
         view->chartState().setNumberFormat("0.00", "hh:mm", "0");
         return view;
     }},
};

class FilledView : public ::testing::TestWithParam<FilledCase> {};

// The view made again from its class name and state text writes the same text and draws the same
// pixels, its scale numbers in the separators it was given.
TEST_P(FilledView, DrawsFromItsStateTextAsItWasFilled) {
    const std::unique_ptr<MemorySignal> signal = threeChannels();
    std::unique_ptr<TfrxCustomGraphicView> view = GetParam().fill(*signal);
    view->setNumberForms(spanishNumbers());
    view->setBounds(QRectF(0, 0, 700, 300));
    const std::string state = view->stateText();
    const std::unique_ptr<engine::GraphicObject> restored = restoreGraphicView(view->className(), view->name(), state);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->className(), view->className());
    // Equal text shows that what was written is read back, but a setting missing from both writer
    // and reader would pass here; the pixel comparison below catches it if it changes the picture.
    EXPECT_EQ(restored->stateText(), state);
    restored->setBounds(view->bounds());
    const QImage before = drawn(*view, 700, 300);
    const QImage after = drawn(*restored, 700, 300);
    EXPECT_EQ(after, before);
    // A view that drew nothing would pass too: this one draws.
    EXPECT_NE(before, drawn(*makeGraphicView(view->className(), view->name()), 700, 300));
}

INSTANTIATE_TEST_SUITE_P(Views, FilledView, ::testing::ValuesIn(kFilled),
                         [](const ::testing::TestParamInfo<FilledCase>& info) { return std::string(info.param.name); });

// A damaged text (cut short anywhere, or a number gone bad) gives a view of the class's defaults,
// which draws as a new view draws, and says so in the log; an unknown class gives the placeholder.
TEST(RestoredView, ADamagedStateTextGivesTheDefaultsAndALogLine) {
    const std::unique_ptr<MemorySignal> signal = threeChannels();
    for (const FilledCase& c : kFilled) {
        std::unique_ptr<TfrxCustomGraphicView> view = c.fill(*signal);
        const std::string state = view->stateText();
        const QImage fresh = drawn(*makeGraphicView(view->className(), "x"), 400, 200);
        // Puts an "x" over the first character of the second item. This relies on that item being
        // a number in the classes of the table: inside a text the letter would be valid.
        std::string badNumber = state;
        badNumber.replace(badNumber.find(' ') + 1, 1, "x");
        // Five damages per class. The extra "9 " leaves a text that reads well to its end and
        // fails only there, so the values already read must be dropped too for the drawing to
        // match a fresh view.
        for (const std::string& damaged : {state.substr(0, state.size() / 2), state.substr(0, 3), badNumber,
                                           state + "9 ", std::string("garbage")}) {
            const std::unique_ptr<engine::GraphicObject> restored = restoreGraphicView(view->className(), "Roto", damaged);
            ASSERT_NE(restored, nullptr) << c.name;
            EXPECT_EQ(restored->className(), view->className()) << c.name;
            EXPECT_EQ(drawn(*restored, 400, 200), fresh) << c.name << ": " << damaged.substr(0, 40);
        }
    }
    const std::unique_ptr<engine::GraphicObject> unknown = restoreGraphicView("TfrxSomethingElse", "Otro", "1 2 ");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->className(), "TfrxCustomGraphicView");
    // Counts log lines that begin with the given words; rfind from position 0 can match nowhere
    // but at the start, so whatever follows on the line is free to vary.
    const auto logged = [](const std::string& start) {
        const std::vector<std::string> lines = test::loggedTexts();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    // One line for each of the five damaged texts of the Trend entry. Adding a damage above, or a
    // second trend view to the table, changes this number.
    EXPECT_EQ(logged("Informe guardado: el estado de Roto (TfrxTrendView) no se puede leer: estado dañado"), 5);
    EXPECT_EQ(logged("Informe guardado: el objeto Otro es de una clase desconocida (TfrxSomethingElse)"), 1);
}

} // namespace
} // namespace zazudi::report::graphics
