/*
 * Lays a report template out on sheets. For each visible template page a sheet is opened with
 * title and header, then every master row is printed, followed by its detail rows, and the sheet
 * is closed with its footer. A band goes through two steps: instantiate turns its objects into
 * items placed relative to the band, and place puts them on the current sheet, moving or splitting
 * them where they pass the footer. The current position, the limits and the current page are
 * members that openSheet sets anew, so a sheet must be open before any band is instantiated or
 * placed.
 */
#include "report/engine/ReportPreparer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <set>

#include "log/Traza.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "report/engine/LineObject.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PictureObject.h"
#include "report/engine/RectangleObject.h"
#include "report/engine/RichTextObject.h"

namespace zazudi::report::engine {

namespace {

// Slack, in report units, for comparing positions that are sums of several doubles; without it a
// band that exactly fills a sheet could be pushed to the next.
constexpr double epsilon = 1e-6;

// An item of a band being printed, placed relative to the band's top left corner.
struct PendingItem {
    // Its rectangle stays relative to the band until putOnSheet translates it; split and
    // cutRichText rely on that.
    PreparedItem item;
    // Rich text only: where it may be cut (each line's bottom, relative to the item's top), ascending.
    std::vector<double> cuts;
};

// A band laid out for one row. The height is kept apart from the items, since a band may be taller
// than what it holds, and it is what moves the position down the sheet.
struct BandInstance {
    double height = 0.0;
    std::vector<PendingItem> items;
    bool showsSheetNumber = false;  // laid out with "[PAGE#]", so valid on its sheet only
};

// Where the rich-text document's lines end, in document coordinates, up to limit.
std::vector<double> lineBottoms(const QTextDocument& document, double limit) {
    std::vector<double> result;
    // Blocks and their lines run downwards, so the result is ascending and the search may end at
    // the first line past the limit. The document must have been laid out already, or its blocks
    // would have no lines to read.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double bottom = lines->position().y() + line.y() + line.height();
            if (bottom > limit + epsilon)
                return result;
            result.push_back(bottom);
        }
    }
    return result;
}

// The state of one preparation. stopped_ is raised when the progress callback answers false, and
// the loops check it so that no further sheet is opened afterwards.
class Preparation {
public:
    Preparation(const ReportTemplate& layout, const ReportCallbacks& callbacks)
        : layout_(layout), callbacks_(callbacks), report_(std::make_unique<PreparedReport>()) {}

    std::unique_ptr<PreparedReport> run() {
        if (callbacks_.progressStart)
            callbacks_.progressStart();
        // progressStop has to follow progressStart even when a callback or an unknown data set
        // throws, so the exception passes through here before going on to the caller.
        try {
            for (const auto& page : layout_.pages()) {
                if (page->visible())
                    preparePage(*page);
                if (stopped_)
                    break;
            }
        } catch (...) {
            stopProgress();
            throw;
        }
        stopProgress();
        // A stopped preparation gives null instead of the sheets made so far.
        if (stopped_)
            return nullptr;
        return std::move(report_);
    }

private:
    void stopProgress() {
        if (callbacks_.progressStop)
            callbacks_.progressStop();
    }

    // Where a page holds several visible bands of the kind, the first in band order is used and
    // the others do not print.
    const Band* firstVisible(const ReportPage& page, BandKind kind) const {
        for (const auto& band : page.bands())
            if (band->kind() == kind && band->visible())
                return band.get();
        return nullptr;
    }

    void preparePage(const ReportPage& page) {
        page_ = &page;
        area_ = page.printableArea();
        header_ = firstVisible(page, BandKind::pageHeader);
        footer_ = firstVisible(page, BandKind::pageFooter);
        firstSheetOfPage_ = true;
        // The room for content on a sheet that has just a header and footer: with an area 1000
        // high, a header of 100 and a footer of 50 it is 850. place compares against it to tell
        // whether moving a band whole to a new sheet would help.
        continuingHeight_ = area_.height() - (footer_ ? footer_->height : 0) - (header_ ? header_->height : 0);
        openSheet(firstVisible(page, BandKind::reportTitle));
        const auto& bands = page.bands();
        for (std::size_t i = 0; i < bands.size() && !stopped_; ++i) {
            if (bands[i]->kind() != BandKind::masterData)
                continue;
            // A master's details are the detail bands that directly follow it; a band of another
            // kind ends the run. A hidden detail is left out without ending it, and when the
            // master is hidden its details do not print either.
            std::vector<const Band*> details;
            for (std::size_t j = i + 1; j < bands.size() && bands[j]->kind() == BandKind::detailData; ++j)
                if (bands[j]->visible())
                    details.push_back(bands[j].get());
            if (bands[i]->visible())
                printMaster(*bands[i], details);
        }
        if (!stopped_)
            closeSheet();
    }

    const UserDataSet* dataSet(const Band& band) const {
        // A band that names no data set prints once. A name that the callbacks do not know is an
        // error in the template and throws, which ends the preparation.
        if (band.dataSet.empty())
            return nullptr;
        const auto found = callbacks_.dataSets.find(band.dataSet);
        if (found == callbacks_.dataSets.end())
            throw platform::ZazudiError("report band \"" + band.name() + "\": unknown data set \"" + band.dataSet +
                                        "\"");
        return &found->second;
    }

    // Calls print once per row of the band's data set (once when it has none).
    template <class Print>
    void forEachRow(const Band& band, Print print) {
        const UserDataSet* rows = dataSet(band);
        if (!rows) {
            print();
            return;
        }
        // Rewinding at each start lets a detail set be gone through again for every master row.
        if (rows->first)
            rows->first();
        while (!stopped_ && !(rows->eof && rows->eof())) {
            print();
            if (rows->next)
                rows->next();
        }
    }

    // Tells whether the band would print at all. It rewinds the set to look, which loses nothing
    // because forEachRow rewinds it again before printing.
    bool hasRows(const Band& band) {
        const UserDataSet* rows = dataSet(band);
        if (!rows)
            return true;
        if (rows->first)
            rows->first();
        return !(rows->eof && rows->eof());
    }

    void printMaster(const Band& master, const std::vector<const Band*>& details) {
        forEachRow(master, [&] {
            // A master marked not to print without details is skipped for this row when none of
            // its visible details has a row. A master with no detail bands is not affected, and a
            // detail without a data set counts as having a row.
            if (!master.printIfDetailEmpty && !details.empty() &&
                std::none_of(details.begin(), details.end(), [&](const Band* detail) { return hasRows(*detail); }))
                return;
            place(master, instantiate(master));
            for (const Band* detail : details)
                forEachRow(*detail, [&] {
                    // forEachRow calls print once for a band without a data set even after a stop,
                    // so the check is needed here as well.
                    if (!stopped_)
                        place(*detail, instantiate(*detail));
                });
        });
    }

    void openSheet(const Band* title) {
        // The sheet must be in the report before any band is instantiated, because "[PAGE#]" reads
        // the number of the last sheet. Numbers run on across template pages: if the first page
        // fills three sheets, the next one starts at 4.
        PreparedSheet& sheet = report_->sheets().emplace_back();
        sheet.pageName = page_->name();
        sheet.number = int(report_->sheets().size());
        sheet.paperSize = page_->paperSize();
        // The page frame is an ordinary item without content that covers the printable area, put
        // in ahead of the bands' items.
        if (page_->frame.any())
            sheet.items.push_back(PreparedItem{page_->name(), area_, Qt::transparent, page_->frame, {}});
        y_ = area_.top();
        // The footer's height is set aside from the start, so content stops above it.
        limit_ = area_.bottom() - (footer_ ? footer_->height : 0);
        // The title comes before the header, and both go straight onto the sheet without passing
        // through place, which could open another sheet from within this one.
        if (title) {
            BandInstance instance = instantiate(*title);
            putOnSheet(instance);
        }
        // The flag is raised once per template page, so a header kept off the first sheet is
        // missing from the first sheet of each template page, not just from the report's.
        if (header_ && !(header_->notOnFirstSheet && firstSheetOfPage_)) {
            BandInstance instance = instantiate(*header_);
            putOnSheet(instance);
        }
        firstSheetOfPage_ = false;
        // A position still at this height means that no content has been printed on the sheet yet,
        // which is how place recognises a fresh sheet.
        contentTop_ = y_;
    }

    void closeSheet() {
        if (footer_) {
            BandInstance instance = instantiate(*footer_);
            // The footer sits at the foot of the area however little content the sheet has.
            y_ = limit_;
            putOnSheet(instance);
        }
        // The sheet is reported once it is complete, footer included; an answer of false stops the
        // preparation.
        if (callbacks_.progress && !callbacks_.progress(report_->sheets().back().number))
            stopped_ = true;
    }

    void newSheet() {
        closeSheet();
        if (!stopped_)
            openSheet(nullptr);
    }

    // Moves the instance's items onto the sheet at the current position and advances it.
    void putOnSheet(BandInstance& instance) {
        std::vector<PreparedItem>& items = report_->sheets().back().items;
        // Items leave the instance by move, so an instance can be put on a sheet once.
        for (PendingItem& pending : instance.items) {
            pending.item.rect.translate(area_.left(), y_);
            items.push_back(std::move(pending.item));
        }
        y_ += instance.height;
    }

    // Prints the instance on this sheet and as many more as it needs. Each turn ends it, moves it
    // whole to a new sheet, or prints a part and goes on with the rest. With 850 for content and
    // 200 left, an unsplittable band of 300 moves whole, while one of 900 is split at 200 because
    // no sheet would hold it.
    void place(const Band& band, BandInstance instance) {
        while (!stopped_) {
            const double available = limit_ - y_;
            if (instance.height <= available + epsilon) {
                putOnSheet(instance);
                return;
            }
            // On a fresh sheet a band is not moved on again, since the next one would offer no
            // more room under the same header and the loop would not end.
            const bool fresh = y_ <= contentTop_ + epsilon;
            if (!band.allowSplit && !fresh && instance.height <= continuingHeight_ + epsilon) {
                newSheet();
                // Moved whole, it is laid out again for the sheet whose number it shows.
                if (instance.showsSheetNumber && !stopped_)
                    instance = instantiate(band);
                continue;
            }
            // The upper part may come out empty when nothing can be cut above the limit; on a
            // sheet with content that just leads to a new sheet, where the rest is tried again.
            BandInstance rest = split(instance, available);
            if (instance.height <= epsilon && fresh) {
                // Not even a line fits on an empty sheet: print it whole, cut off at the sheet's end.
                log::Traza::getInstance().print(log::modules::GUI, "Report band %s is taller than a sheet",
                                                band.name().c_str());
                putOnSheet(rest);
                return;
            }
            putOnSheet(instance);
            newSheet();
            instance = std::move(rest);
        }
    }

    // Cuts instance at most `available` below its top: what stays above is left in instance, the rest
    // is returned, moved up to begin at the cut. An object that cannot be cut moves down whole; rich
    // text is cut below a line.
    BandInstance split(BandInstance& instance, double available) {
        // The cut can be raised but not lowered on the page. Raising it to the top of one object
        // may make it cross another, so the pass repeats until no uncuttable object is crossed:
        // with a cut at 100, an object from 80 to 120 raises it to 80, and one from 60 to 90 then
        // raises it to 60.
        double cut = std::max(available, 0.0);
        for (bool lowered = true; lowered;) {
            lowered = false;
            for (const PendingItem& pending : instance.items) {
                const double top = pending.item.rect.top();
                if (!(top < cut - epsilon && pending.item.rect.bottom() > cut + epsilon))
                    continue;
                const bool lineFits = std::any_of(pending.cuts.begin(), pending.cuts.end(),
                                                  [&](double bottom) { return top + bottom <= cut + epsilon; });
                if (!lineFits) {
                    cut = top;
                    lowered = true;
                }
            }
        }
        // The rest begins where the highest cut line of a rich text lies, so nothing below overlaps it.
        double restTop = cut;
        // A value of -1 marks an item that is not cut. Every item still crossing here is a rich
        // text with a line that fits, because the loop above has raised the cut past the others.
        std::vector<double> itemCuts(instance.items.size(), -1.0);
        for (std::size_t i = 0; i < instance.items.size(); ++i) {
            const PendingItem& pending = instance.items[i];
            const double top = pending.item.rect.top();
            if (!(top < cut - epsilon && pending.item.rect.bottom() > cut + epsilon))
                continue;
            // The bottoms are ascending, so the last one that fits is the lowest. If the cut is at
            // 100 and the text's lines end at 80, 94 and 108, it is cut at 94.
            double best = 0;
            for (double bottom : pending.cuts)
                if (top + bottom <= cut + epsilon)
                    best = bottom;
            itemCuts[i] = best;
            restTop = std::min(restTop, top + best);
        }
        BandInstance rest;
        // The rest is measured from restTop, not from the cut, so it includes the strip between
        // them: a band of 150 cut at 100, with a line ending at 94, leaves a rest of 56.
        rest.height = std::max(instance.height - restTop, 0.0);
        std::vector<PendingItem> kept;
        for (std::size_t i = 0; i < instance.items.size(); ++i) {
            PendingItem& pending = instance.items[i];
            QRectF& rect = pending.item.rect;
            // The cut comes before the test below: it shortens the item to end above the cut, so
            // its upper part is then kept like any whole item.
            if (itemCuts[i] >= 0)
                rest.items.push_back(cutRichText(pending, itemCuts[i], restTop));
            if (rect.bottom() <= cut + epsilon) {
                kept.push_back(std::move(pending));
            } else if (itemCuts[i] < 0) {
                rect.translate(0, -restTop);
                rest.items.push_back(std::move(pending));
            }
        }
        instance.items = std::move(kept);
        // The upper part takes the height up to the cut, not to the last line kept. When the cut
        // has risen to the band's top this is 0, which place takes as a sign that nothing fitted.
        instance.height = cut;
        return rest;
    }

    // Leaves the part above `at` (item coordinates) in pending and returns the part below, placed
    // relative to restTop.
    static PendingItem cutRichText(PendingItem& pending, double at, double restTop) {
        auto& text = std::get<PreparedRichText>(pending.item.content);
        // Turns the item position into a document position, leaving out the gap above the text. In
        // a text starting at 0 with a gap of 2, a cut at 50 falls at 48 in the document.
        const double documentCut = text.fromY + at - text.gapY;
        // Both parts show the same document and differ in the range they show. The lower part has
        // no gap above, so its first line begins at its top edge. It is made while pending still
        // has its full rectangle and range, which are shortened further down.
        PendingItem lower{PreparedItem{pending.item.name, pending.item.rect, pending.item.fill, pending.item.frame,
                                       PreparedRichText{text.document, documentCut, text.toY, text.gapX, 0.0}},
                          {}};
        lower.item.rect.setTop(pending.item.rect.top() + at);
        lower.item.rect.translate(0, -restTop);
        // Cuts below this one go with the lower part, measured from its new top, so that it can be
        // cut again on a later sheet: a line ending at 80 with a cut at 50 is now at 30.
        for (double bottom : pending.cuts)
            if (bottom > at + epsilon)
                lower.cuts.push_back(bottom - at);
        text.toY = documentCut;
        pending.item.rect.setHeight(at);
        pending.cuts.erase(std::remove_if(pending.cuts.begin(), pending.cuts.end(),
                                          [&](double bottom) { return bottom > at + epsilon; }),
                           pending.cuts.end());
        return lower;
    }

    // Lays the band out for the current row and sheet: copies the objects, lets the handler change
    // them, prepares those still visible, shifts them for growth above, and measures the height.
    // The template's own objects are not changed, so it can be called again for the next row or
    // for another sheet.
    BandInstance instantiate(const Band& band) {
        // Comparing this count with the one after layout tells whether any text of the band asked
        // for the sheet number.
        const int sheetNumberReads = sheetNumberReads_;
        struct Placed {
            PendingItem pending;
            QRectF design;
            bool shiftDown;
        };
        std::vector<Placed> placed;
        for (const auto& object : band.objects()) {
            std::unique_ptr<ReportObject> copy = object->clone();
            if (callbacks_.beforePrint)
                callbacks_.beforePrint(*copy);
            if (!copy->visible())
                continue;
            // Taken after the handler, so its changes count as the design, but before the text is
            // laid out, so growth can be measured against it.
            const QRectF design = copy->bounds();
            const bool shiftDown = copy->shiftDown();
            placed.push_back({prepareObject(std::move(copy), band.stretch), design, shiftDown});
        }
        // An object marked to shift moves down by the growth of the objects above it that it overlaps
        // horizontally (their own shift included), in the order of their tops.
        std::vector<std::size_t> order(placed.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Working from the top down means the shift of each object above is final when it is read.
        // The sort is stable, so objects with equal tops keep the band's order.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return placed[a].design.top() < placed[b].design.top(); });
        std::vector<double> shift(placed.size(), 0.0);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t i = order[k];
            if (placed[i].shiftDown) {
                for (std::size_t m = 0; m < k; ++m) {
                    const std::size_t j = order[m];
                    const QRectF& above = placed[j].design;
                    const QRectF& me = placed[i].design;
                    // Counts as above only what ended above this object in the design and shares
                    // some width with it; edges that merely touch do not.
                    if (above.bottom() > me.top() + epsilon || above.right() <= me.left() ||
                        above.left() >= me.right())
                        continue;
                    // The largest push wins, they are not added up. If A grows from 20 to 35, B
                    // below it shifts by 15; if B itself grows by 5, C below B shifts by 20.
                    const double growth = placed[j].pending.item.rect.height() - above.height();
                    shift[i] = std::max(shift[i], shift[j] + growth);
                }
            }
            placed[i].pending.item.rect.translate(0, shift[i]);
        }
        BandInstance instance;
        instance.height = band.height;
        instance.showsSheetNumber = sheetNumberReads_ != sheetNumberReads;
        for (Placed& item : placed) {
            // A stretching band grows to its lowest item after shifting but does not shrink below
            // its design height; without stretch the height is the template's.
            if (band.stretch)
                instance.height = std::max(instance.height, item.pending.item.rect.bottom());
            instance.items.push_back(std::move(item.pending));
        }
        return instance;
    }

    PendingItem prepareObject(std::unique_ptr<ReportObject> object, bool bandStretches) {
        // The name, bounds and frame are copied first, because a graphic object is released from
        // its pointer further down. An object of none of the kinds below still gives an item with
        // its frame.
        PendingItem pending{PreparedItem{object->name(), object->bounds(), Qt::transparent, object->frame(), {}}, {}};
        PreparedItem& item = pending.item;
        if (auto* memo = dynamic_cast<MemoObject*>(object.get())) {
            prepareMemo(*memo, bandStretches, item);
        } else if (auto* rich = dynamic_cast<RichTextObject*>(object.get())) {
            pending.cuts = prepareRichText(*rich, bandStretches, item);
        } else if (auto* picture = dynamic_cast<PictureObject*>(object.get())) {
            // The file is read just for a picture that has no image yet, so one the handler has
            // set takes precedence. When the file cannot be read it is logged and the item is made
            // all the same.
            if (picture->image().isNull() && !picture->file.empty() && !picture->loadFromFile(picture->file))
                log::Traza::getInstance().print(log::modules::GUI, "Report picture %s: cannot read %s",
                                                picture->name().c_str(), picture->file.c_str());
            item.content = PreparedImage{picture->image()};
        } else if (auto* line = dynamic_cast<LineObject*>(object.get())) {
            item.content = PreparedLine{line->colour, line->lineWidth};
        } else if (auto* rectangle = dynamic_cast<RectangleObject*>(object.get())) {
            item.fill = rectangle->fill;
        } else if (dynamic_cast<GraphicObject*>(object.get())) {
            // The working copy itself goes into the report, with the state the handler gave it,
            // instead of being turned into lines or an image here.
            item.content = PreparedGraphic{std::unique_ptr<GraphicObject>(static_cast<GraphicObject*>(object.release()))};
        }
        return pending;
    }

    void prepareMemo(const MemoObject& memo, bool bandStretches, PreparedItem& item) {
        const QString text = expand(memo.text);
        const ReportFont& font = text_.font(memo.font);
        const bool turned = memo.rotation == 90;
        QRectF& rect = item.rect;
        // The box takes the width of its text and keeps the edge or centre it is aligned to. From
        // 100 to 150 with a text of 26 and gaps of 2, the width is 30: aligned right it starts at
        // 120, centred at 110.
        if (memo.autoWidth && !turned) {
            const LaidOutText line = TextLayout::layout(text, font, 0, false, HAlign::left);
            const double width = line.size.width() + 2 * memo.gapX;
            if (memo.hAlign == HAlign::right)
                rect.setLeft(rect.right() - width);
            else if (memo.hAlign == HAlign::centre)
                rect.setLeft(rect.center().x() - width / 2);
            rect.setWidth(width);
        }
        // The length a line may take. Text turned by 90 degrees runs along the height of the box,
        // so width and height change places here and below.
        const double along = (turned ? rect.height() : rect.width()) - 2 * memo.gapX;
        const bool wrap = memo.wordWrap && !memo.autoWidth;
        LaidOutText laid = TextLayout::layout(text, font, along, wrap, memo.hAlign);
        const bool grows = memo.autoWidth || (memo.stretch && bandStretches && !turned);
        const ReportFont* shown = &font;
        // This may replace the laid-out text with a smaller one, so the height and vertical
        // alignment below must be worked out afterwards.
        if (!grows)
            shown = &fitted(text, memo, along, (turned ? rect.width() : rect.height()) - 2 * memo.gapY, laid);
        if (memo.stretch && bandStretches && !turned)
            rect.setHeight(std::max(rect.height(), laid.size.height() + 2 * memo.gapY));
        const double across = (turned ? rect.width() : rect.height()) - 2 * memo.gapY;
        const double spare = across - laid.size.height();
        const double offset =
            memo.gapY + (memo.vAlign == VAlign::centre ? spare / 2 : memo.vAlign == VAlign::bottom ? spare : 0.0);
        // Layout starts its lines at the origin; the gaps and the vertical alignment are added
        // once the final height of the box is known.
        for (TextLine& line : laid.lines)
            line.origin += QPointF(memo.gapX, offset);
        item.fill = memo.fill;
        item.content = PreparedText{std::move(laid.lines), shown->font, memo.font.colour, memo.rotation};
    }

    // The font of a memo whose box cannot grow, smaller where its text would not fit at the
    // template's size: a long name, address or diagnosis typed for the first page was cut at the
    // box's edge without a word, and a translated label longer than the Spanish one was too. The
    // size falls in steps of a twentieth down to kSmallestShare of the template's, and the text is
    // laid out again (laid) at the first size that fits; a one-line box may then take its text on
    // more lines where they fit its height. A text that fits at no size keeps the smallest, cut, and
    // the log names its box. Text that fits keeps the template's font.
    const ReportFont& fitted(const QString& text, const MemoObject& memo, double along, double across,
                             LaidOutText& laid) {
        constexpr double kSmallestShare = 0.45;
        constexpr double kTolerance = 0.01;  // report units: rounding of the metrics
        // Wrapped lines have been broken to the width already, so height alone decides; a single
        // line has to fit in both directions.
        const auto fits = [&](const LaidOutText& candidate, bool wrapped) {
            return wrapped ? candidate.size.height() <= across + kTolerance
                           : candidate.size.width() <= along + kTolerance && candidate.size.height() <= across + kTolerance;
        };
        const ReportFont* font = &text_.font(memo.font);
        // Unwrapped text that fits in width keeps its size even where it is too high for the box.
        if (text.isEmpty() || along <= 0 || across <= 0 || fits(laid, memo.wordWrap) ||
            (!memo.wordWrap && laid.size.width() <= along + kTolerance))
            return *font;
        FontSpec smaller = memo.font;
        // Runs from 0.95 down to 0.45 of the template's size; the tiny margin keeps rounding from
        // dropping the last step.
        for (int step = 19; step >= 0; --step) {
            const double share = step / 20.0;
            if (share < kSmallestShare - 1e-9)
                break;
            smaller.size = memo.font.size * share;
            font = &text_.font(smaller);
            // A memo without word wrap is tried on one line and then on several at each size
            // before going smaller.
            for (const bool wrapped : {memo.wordWrap, true}) {
                laid = TextLayout::layout(text, *font, along, wrapped, memo.hAlign);
                if (fits(laid, wrapped))
                    return *font;
            }
        }
        log::Traza::getInstance().print(log::modules::GUI, "Report memo %s: its text does not fit even at its smallest size",
                                        memo.name().c_str());
        return *font;
    }

    std::vector<double> prepareRichText(const RichTextObject& rich, bool bandStretches, PreparedItem& item) {
        // The clone outlives the working copy it came from, which is gone once the object has been
        // prepared, and its layout can be set up without touching the template's document.
        std::shared_ptr<QTextDocument> document(rich.document().clone());
        document->documentLayout()->setPaintDevice(&TextLayout::reportDevice());
        document->setUseDesignMetrics(true);
        document->setDocumentMargin(0);
        // At least 1, because Qt takes a negative text width to mean no width limit.
        document->setTextWidth(std::max(item.rect.width() - 2 * rich.gapX, 1.0));
        const double textHeight = document->size().height();
        if (rich.stretch && bandStretches)
            item.rect.setHeight(std::max(item.rect.height(), textHeight + 2 * rich.gapY));
        // A box that does not grow shows the text down to its lower gap; lines ending below that
        // are given no cut.
        const double shown = std::min(textHeight, item.rect.height() - 2 * rich.gapY);
        std::vector<double> cuts = lineBottoms(*document, shown);
        // From document to item coordinates; cutRichText takes the gap away again when it sets the
        // ranges.
        for (double& bottom : cuts)
            bottom += rich.gapY;
        item.content = PreparedRichText{std::move(document), 0.0, shown, rich.gapX, rich.gapY};
        return cuts;
    }

    // The text with each "[name]" replaced by its value; an unclosed "[" stays as it is.
    QString expand(const std::string& text) {
        std::string result;
        std::size_t position = 0;
        for (;;) {
            // The search goes on after the closing bracket in the template text, so brackets
            // inside a value are not expanded. In "a[b[c]" the name is "b[c", since a name runs
            // from the first opening bracket to the next closing one.
            const std::size_t open = text.find('[', position);
            const std::size_t close = open == std::string::npos ? open : text.find(']', open + 1);
            if (close == std::string::npos)
                break;
            result.append(text, position, open - position);
            result += value(text.substr(open + 1, close - open - 1));
            position = close + 1;
        }
        result.append(text, position);
        return QString::fromStdString(result);
    }

    std::string value(const std::string& name) {
        if (name == "PAGE#") {
            // instantiate watches this count to know that the band depends on its sheet, and place
            // then lays it out again if it moves.
            ++sheetNumberReads_;
            return platform::formatInt(report_->sheets().back().number);
        }
        const ReportValue answer = callbacks_.getValue ? callbacks_.getValue(name) : ReportValue{};
        if (const auto* text = std::get_if<std::string>(&answer))
            return *text;
        if (const auto* number = std::get_if<int>(&answer))
            return platform::formatInt(*number);
        // Each name without a value is logged once per report, not once per row, and prints as
        // nothing.
        if (unanswered_.insert(name).second)
            log::Traza::getInstance().print(log::modules::GUI, "Report variable %s has no value", name.c_str());
        return {};
    }

    // Held by reference, so the template and the callbacks must live until run returns.
    const ReportTemplate& layout_;
    const ReportCallbacks& callbacks_;
    std::unique_ptr<PreparedReport> report_;
    std::set<std::string, std::less<>> unanswered_;
    TextLayout text_;
    bool stopped_ = false;
    int sheetNumberReads_ = 0;

    // From here on the state belongs to the current template page and sheet; preparePage and
    // openSheet set it before it is read.
    const ReportPage* page_ = nullptr;
    QRectF area_;
    const Band* header_ = nullptr;
    const Band* footer_ = nullptr;
    double continuingHeight_ = 0.0;  // for bands on a sheet that only holds the header
    bool firstSheetOfPage_ = true;
    double y_ = 0.0;
    double limit_ = 0.0;       // where the footer begins
    double contentTop_ = 0.0;  // below the title and header
};

} // namespace

// A Preparation serves a single run, because run hands its report over to the caller. Null means
// the progress callback stopped it; errors arrive as exceptions.
std::unique_ptr<PreparedReport> prepareReport(const ReportTemplate& layout, const ReportCallbacks& callbacks) {
    return Preparation(layout, callbacks).run();
}

} // namespace zazudi::report::engine
