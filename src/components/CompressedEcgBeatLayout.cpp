/*
 * Projects the beats of a page onto its pixel columns, once as gaps where beats are missing and
 * once as a colour for each column. Both passes start with a search in the beat list and then walk
 * it by id until the line or page ends. The page geometry turns times into columns, so the results
 * fit only the page they were computed for. Nothing is kept between calls.
 */
#include "components/CompressedEcgBeatLayout.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TBeatClassification.h"
#include "beats/TBeatList.h"
#include "components/TypeColour.h"

namespace zazudi::components {

namespace {

bool followsGap(const beats::TBeat& beat) { return beat.getValue(beats::TBeat::RR) <= 0.0; }

// The colours of the beats' types, looked up once per class.
class TypeColours {
public:
    TypeColours(beats::TBeatClassification* classification, const ColorCodes& colours)
        : classification_(classification), colours_(colours), signal_(colours.color("Signal")) {}

    TColor of(const beats::TBeat& beat) {
        if (classification_ == nullptr || beat.classId == 0) return signal_;
        const auto known = byClass_.find(beat.classId);
        if (known != byClass_.end()) return known->second;
        TColor colour = signal_;
        if (const beats::TBeatClass* beatClass = classification_->getClass(beat.classId)) {
            colour = typeColour(colours_, beatClass->getLabel(), signal_);
        }
        // A class the classification does not know is cached too, with the signal colour, so
        // getClass() runs at most once for each id.
        byClass_.emplace(beat.classId, colour);
        return colour;
    }

private:
    beats::TBeatClassification* classification_;
    const ColorCodes& colours_;
    TColor signal_;
    std::unordered_map<std::int32_t, TColor> byClass_;
};

} // namespace

// Both arguments are kept by reference and must outlive this object.
CompressedEcgBeatLayout::CompressedEcgBeatLayout(beats::TBeatList& beats, const CompressedEcgGeometry& page)
    : beats_(beats), page_(page) {}

std::vector<CompressedEcgGeometry::Piece> CompressedEcgBeatLayout::missingBeats() const {
    std::vector<CompressedEcgGeometry::Piece> gaps;
    const int width = page_.width();
    const auto add = [&](int line, int left, int right) {
        left = std::clamp(left, 0, width);
        right = std::clamp(right, 0, width);
        // Stretches that clamping leaves empty, such as one wholly beyond the line's end, are
        // dropped here.
        if (right > left) gaps.push_back({line, left, right});
    };
    for (int line = 0; line < page_.lineCount(); ++line) {
        const double start = page_.lineStart(line);
        beats::TBeat current;
        if (!beats_.findBeatAfter(start, current)) continue;
        if (followsGap(current)) add(line, 0, page_.columnAt(current.time - start));
        beats::TBeat next;
        while (start + page_.lineLength() > current.time && beats_.getNextValidBeat(current.id, next)) {
            if (followsGap(next)) {
                add(line, page_.columnAt(current.time + current.duration - start), page_.columnAt(next.time - start));
            }
            current = next;
        }
    }
    return gaps;
}

std::vector<TColor> CompressedEcgBeatLayout::columnColours(beats::TBeatClassification* classification,
                                                           const ColorCodes& colours) const {
    const int width = page_.width();
    std::vector<TColor> map(static_cast<std::size_t>(page_.lineCount()) * static_cast<std::size_t>(width), -1);
    TypeColours types(classification, colours);
    const double pageEnd = page_.startTime() + page_.pageDuration();
    beats::TBeat beat;
    // A beat already under way at the page's start must colour the first columns, so it is looked
    // for before any later one.
    bool found = beats_.findBeatAt(page_.startTime(), beat);
    if (!found) found = beats_.findBeatAfter(page_.startTime(), beat);
    while (found && beat.time < pageEnd) {
        if (beat.valid) {
            const TColor colour = types.of(beat);
            for (const auto& piece : page_.pieces(page_.section2graphic(beat.time, beat.duration))) {
                // A section that wraps onto the next line comes as several pieces. Where sections
                // overlap, the later beat's colour replaces the earlier one.
                const auto row = map.begin() + static_cast<std::ptrdiff_t>(piece.line) * width;
                std::fill(row + piece.left, row + piece.right, colour);
            }
        }
        // The next beat later than this one (times only grow along the list).
        beats::TBeat next;
        // Skipping beats that start no later than this one makes time grow with each turn, so the
        // loop ends even if the list repeats a time.
        found = beats_.getNextBeat(beat.id, next);
        while (found && next.time <= beat.time) found = beats_.getNextBeat(next.id, next);
        beat = next;
    }
    return map;
}

} // namespace zazudi::components
