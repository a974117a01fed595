/*
 * Keeps the twelve cursor positions in seconds and converts them to pixel columns for picking and
 * dragging, and to sample indices for measuring. All methods work on one array whose order is that
 * of the Index enum; the constructor's rows, the split into cursor sets and the picking priority
 * depend on that order. Moving a cursor changes only its position, so the ST label has to be
 * refreshed after J or ST moves. Measuring reads every position, whether or not the cursor is
 * visible.
 */
#include "views/AverageCursors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "beats/StoredNumbers.h"

namespace zazudi::views {

namespace {

// The class library's named colours, 0x00BBGGRR.
constexpr components::TColor clBlue = 0xFF0000;
constexpr components::TColor clNavy = 0x800000;
constexpr components::TColor clLime = 0x00FF00;
constexpr components::TColor clGreen = 0x008000;
constexpr components::TColor clRed = 0x0000FF;
constexpr components::TColor clMaroon = 0x000080;
constexpr components::TColor clOlive = 0x008080;

// rate x seconds + 0.5, truncated toward zero.
int samplesOf(int samplingRate, double seconds) {
    return beats::truncateSaturated<int>(samplingRate * seconds + 0.5);
}

// The average must not be empty, as the clamp's upper bound would then be -1, below its lower one;
// both callers check first. At 250 Hz, 1.2 s gives index 300, which a 300-sample average brings
// back to 299.
int indexIn(const signal::VectorPropio& average, int samplingRate, double positionS) {
    return std::clamp(samplesOf(samplingRate, positionS), 0, average.getCount() - 1);
}

} // namespace

double averageAt(const signal::VectorPropio& average, int samplingRate, double positionS) {
    if (average.getCount() == 0) return 0.0;
    return average[indexIn(average, samplingRate, positionS)];
}

// The rows must stay in enum order, since the index is a cursor's only identity. ST starts 0.08 s
// after J, in step with its initial label.
AverageCursors::AverageCursors()
    : cursors_{{{true, 0.10, clBlue, "Pi"},
                {true, 0.20, clBlue, "Pf"},
                {true, 0.15, clNavy, "P"},
                {true, 0.25, clLime, "QRSi"},
                {true, 0.35, clLime, "QRSf"},
                {true, 0.30, clGreen, "R"},
                {true, 0.40, clRed, "Ti"},
                {true, 0.50, clRed, "Tf"},
                {true, 0.45, clMaroon, "T"},
                {true, 0.22, clOlive, "ISO"},
                {true, 0.36, clOlive, "J"},
                {true, 0.44, clOlive, "ST = J + 80"}}} {}

void AverageCursors::showSet(Set set) {
    for (int i = 0; i < count; ++i) {
        // Relies on Iso, J and St being the last cursors in the enum.
        const bool stCursor = i >= Iso;
        cursors_[static_cast<std::size_t>(i)].visible =
            set == Set::All || (set == Set::Waves && !stCursor) || (set == Set::ST && stCursor);
    }
}

// The reference points to the cursor's own label, so the next call changes the text behind it.
// With ST 40 ms before J the text reads "ST = J + -40".
const std::string& AverageCursors::refreshStLabel() {
    // 0.44 - 0.40 is a hair below 0.04 in doubles: whole milliseconds as the user placed them.
    const int ms = beats::secondsToMilliseconds<int>(cursors_[St].positionS - cursors_[J].positionS);
    char text[32];
    std::snprintf(text, sizeof text, "ST = J + %i", ms);
    cursors_[St].label = text;
    return cursors_[St].label;
}

// A 400-pixel area over 0.5 s puts 0.25 s at column 200. A window of 0 or less gives column 0
// instead of a division by zero.
int AverageCursors::columnOf(double positionS, int widthPx, double windowS) {
    return windowS > 0.0 ? beats::truncateSaturated<int>(widthPx * positionS / windowS) : 0;
}

int AverageCursors::cursorAt(int x, int widthPx, double windowS) const {
    for (int i = 0; i < count; ++i) {
        const AverageCursor& cursor = cursors_[static_cast<std::size_t>(i)];
        // The lowest index wins where lines lie close together, even if a later cursor is nearer
        // to x. Hidden cursors are passed over, so they do not block those beneath them.
        if (cursor.visible && std::abs(x - columnOf(cursor.positionS, widthPx, windowS)) < kPickDistancePx) return i;
    }
    return -1;
}

void AverageCursors::dragTo(int index, int x, int widthPx, double windowS) {
    // Without a width there is no valid column, and the next line would divide by zero, so the
    // cursor stays put.
    if (widthPx <= 0) return;
    setPosition(index, std::clamp(x, 0, widthPx - 1) * windowS / widthPx);
}

// Durations are plain differences of positions, so they turn negative when the cursors are dragged
// past each other.
std::array<AverageMeasure, AverageCursors::kMeasureCount>
AverageCursors::measure(const signal::VectorPropio& average, int samplingRate, double mmPerUnit) const {
    const auto at = [&](int cursor) { return cursors_[static_cast<std::size_t>(cursor)].positionS; };
    const auto value = [&](int cursor) { return averageAt(average, samplingRate, at(cursor)); };
    // The base is the mean of the two ends, both it and the peak whole sample steps before subtracting.
    const auto amplitude = [&](int start, int end, int peak) {
        // Ends of 3 and 6 give a base of 4, and a peak of 20.7 counts as 20, so the amplitude is
        // 16 units.
        const double base = std::trunc((value(start) + value(end)) * 0.5);
        return (std::trunc(value(peak)) - base) * mmPerUnit;
    };
    double slope = 0.0;
    if (average.getCount() > 0 && samplingRate > 0) {
        const int j = indexIn(average, samplingRate, at(J));
        const int st = indexIn(average, samplingRate, at(St));
        // The time is taken from the rounded indices, matching the samples read: 20 samples at 250
        // Hz are 0.08 s, so a 1 mm rise gives 12.5 mm/s. If both cursors round to one sample, or
        // ST precedes J, the slope stays 0.
        if (j < st) slope = (average[st] - average[j]) * mmPerUnit / (static_cast<double>(st - j) / samplingRate);
    }
    return {{{"Dur. P", "seg.", at(Pf) - at(Pi)},
             {"Seg. PR", "seg.", at(QRSi) - at(Pf)},
             {"Int. PR", "seg.", at(QRSi) - at(Pi)},
             {"Int. QRS", "seg.", at(QRSf) - at(QRSi)},
             {"Seg. ST", "seg.", at(Ti) - at(QRSf)},
             {"Nivel ST", "mm.", (value(St) - value(Iso)) * mmPerUnit},
             {"Pend. ST", "mm/seg.", slope},
             {"Dur. T", "seg.", at(Tf) - at(Ti)},
             {"Int. ST", "seg.", at(Tf) - at(QRSf)},
             {"Int. QT", "seg.", at(Tf) - at(QRSi)},
             {"Amp. P", "mm.", amplitude(Pi, Pf, P)},
             {"Amp. R", "mm.", amplitude(QRSi, QRSf, R)},
             {"Amp. T", "mm.", amplitude(Ti, Tf, T)}}};
}

} // namespace zazudi::views
