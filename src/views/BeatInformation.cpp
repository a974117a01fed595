/*
 * Turns a beat's stored values into a tree of translated rows. The tree starts with the beat's own
 * rows, and a helper then builds one subtree for each channel of its signal, leaving out rows
 * whose measure is absent. The sizing trees are made by filling artificial beats and sending them
 * through the same builder, so their wording and number formats match the real rows. A new measure
 * row in the channel helper therefore also needs a wide value in the artificial beats.
 */
#include "views/BeatInformation.h"

#include <cmath>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "platform/FormatFloat.h"
#include "platform/Translator.h"
#include "signal/TChannel.h"
#include "signal/TSignal.h"
#include "views/ViewKit.h"

namespace zazudi::views {
namespace {

using beats::TBeat;

// A false beat is reported as such before its class is looked at. A class id of 0 or less, no
// classification, or an id the classification returns no class for all read as unclassified.
std::string typeText(const TBeat& beat, beats::TBeatClassification* classification) {
    if (!beat.valid) return platform::tr("Falso latido");
    const beats::TBeatClass* beatClass =
        beat.classId > 0 && classification ? classification->getClass(beat.classId) : nullptr;
    return platform::tr("Tipo= ") + (beatClass ? beatClass->getLabel() : platform::tr("No clasificado"));
}

std::string slopeWord(double measure) {
    // Truncation goes toward zero, so 1.7 reads as positive and -0.9 as horizontal.
    switch (static_cast<int>(std::trunc(measure))) {
    case -1: return platform::tr("negativa");
    case 1: return platform::tr("positiva");
    default: return platform::tr("horizontal");
    }
}

BeatInformation channelNode(const TBeat& beat, int channel, const signal::TChannel& info) {
    BeatInformation node{info.getName(), {}};
    const auto add = [&node](std::string text) { node.children.push_back({std::move(text), {}}); };
    const auto has = [&](int measure) { return beat.hasMeasure(channel, measure); };
    const auto measure = [&](int m) { return beat.getMeasure(channel, m); };
    // Sample steps to millimetres at 10 mm per millivolt.
    const double mmPerStep = info.getScale() * 10.0;

    // One row stands for a complete QRS; otherwise each missing wave gets its own row, so this
    // part takes one to three rows.
    if (has(TBeat::QTime) && has(TBeat::RTime) && has(TBeat::STime)) {
        add(platform::tr("QRS presente"));
    } else {
        if (!has(TBeat::QTime)) add(platform::tr("Onda Q ausente"));
        if (!has(TBeat::RTime)) add(platform::tr("Onda R ausente"));
        if (!has(TBeat::STime)) add(platform::tr("Onda S ausente"));
    }
    if (has(TBeat::StLevel))
        add(filledText("Desnivel ST= %.1f mm", "%.1f", platform::formatFloat("0.0", measure(TBeat::StLevel) * mmPerStep)));
    if (has(TBeat::StSlope)) add(platform::tr("Pendiente ST= ") + slopeWord(measure(TBeat::StSlope)));
    if (has(TBeat::QrsAmplitude)) add(patternedText("'Amplitud QRS=' 0.0 'mm'", measure(TBeat::QrsAmplitude) * mmPerStep));
    if (has(TBeat::QrsDuration)) add(patternedText("'Ancho QRS=' 0.00 'seg.'", measure(TBeat::QrsDuration)));
    if (has(TBeat::PrInterval)) add(patternedText("'Intervalo PR=' 0.00 'seg.'", measure(TBeat::PrInterval)));
    if (has(TBeat::QtInterval)) {
        const double qt = measure(TBeat::QtInterval);
        add(patternedText("'Intervalo QT=' 0.00 'seg.'", qt));
        const double rr = beat.getValue(TBeat::RR);
        // A QT of 0.40 s at an RR of 0.64 s gives 0.40 / 0.8 = 0.50 s. An RR of 0 or less would
        // make the root or the division meaningless, so only the plain QT row remains.
        if (rr > 0.0) add(patternedText("'Intervalo QTc=' 0.00 'seg.'", qt / std::sqrt(rr)));
    }
    return node;
}

} // namespace

std::vector<BeatInformation> BeatInformation::widest(signal::TSignal* signal) {
    // Eights are the widest digits of the usual fonts; a minus sign where a value can be negative.
    constexpr int kWideId = 88888888;
    // The corrected QT is derived from these values too: 8.88 / sqrt(8.88) shows as 2.98, as many
    // digits as the others.
    constexpr double kWideSeconds = 8.88;
    constexpr double kWideMillimetres = 88.8;
    std::vector<BeatInformation> trees;
    // A beat holds one slope per channel, so it takes one tree for each of the three slope words.
    for (const int slope : {-1, 0, 1}) {
        TBeat beat(kWideId, signal);
        beat.setValue(TBeat::RR, kWideSeconds);
        beat.setValue(TBeat::AverageRR, kWideSeconds);
        beat.setValue(TBeat::HeartRate, 888.0);
        for (int channel = 0; signal != nullptr && channel < signal->getChannelCount(); ++channel) {
            const signal::TChannel* info = signal->getChannel(channel);
            // The inverse of the factor used when the rows are built: at 0.005 mV per step it is
            // 20, so 88.8 mm is stored as 1776 steps and comes out as 88.8 again. Channels that
            // are missing or have no positive scale take 1.0, which avoids a division by zero.
            const double stepsPerMm = info != nullptr && info->getScale() > 0.0 ? 1.0 / (info->getScale() * 10.0) : 1.0;
            // Only the presence of these times matters; their value is not shown.
            for (int m : {TBeat::QTime, TBeat::RTime, TBeat::STime}) beat.setMeasure(channel, m, 1.0);
            beat.setMeasure(channel, TBeat::StLevel, -kWideMillimetres * stepsPerMm);
            beat.setMeasure(channel, TBeat::StSlope, slope);
            beat.setMeasure(channel, TBeat::QrsAmplitude, kWideMillimetres * stepsPerMm);
            for (int m : {TBeat::QrsDuration, TBeat::PrInterval, TBeat::QtInterval})
                beat.setMeasure(channel, m, kWideSeconds);
        }
        trees.push_back(of(beat, nullptr));
    }
    // The fourth beat gets no measures, so its channels show the rows for absent waves, and its
    // type row shows the false beat text.
    TBeat absent(kWideId, signal);
    absent.valid = false;
    trees.push_back(of(absent, nullptr));
    return trees;
}

// RR, average RR and heart rate are read without asking whether they are present, so their rows
// appear for every beat. A beat without a signal ends after them.
BeatInformation BeatInformation::of(const TBeat& beat, beats::TBeatClassification* classification) {
    BeatInformation root{filledText("Latido  [id=%i]", "%i", std::to_string(beat.id)), {}};
    root.children.push_back({typeText(beat, classification), {}});
    root.children.push_back({patternedText("'RR=' 0.00 'seg.'", beat.getValue(TBeat::RR)), {}});
    root.children.push_back({patternedText("'RR prom.=' 0.00 'seg.'", beat.getValue(TBeat::AverageRR)), {}});
    root.children.push_back({patternedText("'BPM=' 0 'bpm'", beat.getValue(TBeat::HeartRate)), {}});
    if (beat.signal) {
        for (int channel = 0; channel < beat.signal->getChannelCount(); ++channel) {
            // A channel the signal returns as null is skipped, so a node's place among the
            // children need not match its channel number.
            if (const signal::TChannel* info = beat.signal->getChannel(channel))
                root.children.push_back(channelNode(beat, channel, *info));
        }
    }
    return root;
}

} // namespace zazudi::views
