/*
 * Turns the XML of a report layout into a ReportTemplate, or throws an error that tells the line.
 * loadTemplate fetches the bytes, parseTemplate hands them to a Reader, and its read method goes
 * down from the root through pages and bands to the objects. An absent optional attribute mostly
 * leaves the default that the new object already holds, while a malformed value is refused.
 * Unknown elements directly under the report, a page or a band are refused too, but an attribute
 * the code does not ask for passes unnoticed.
 */
#include "report/engine/TemplateReader.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <system_error>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "report/engine/LineObject.h"
#include "report/engine/MemoObject.h"
#include "report/engine/PictureObject.h"
#include "report/engine/RectangleObject.h"
#include "report/engine/RichTextObject.h"

namespace zazudi::report::engine {

namespace {

// Reads one document. It holds the XML as a view, so the text must outlive the Reader: besides
// being parsed, it serves to turn byte offsets into line numbers for the errors. readBand looks
// through dataSets_, which read must therefore set before the first page.
class Reader {
public:
    explicit Reader(std::string_view xml) : xml_(xml) {}

    ReportTemplate read() {
        pugi::xml_document document;
        // No entity expansion beyond the five predefined ones: pugixml never reads external entities.
        const pugi::xml_parse_result parsed = document.load_buffer(xml_.data(), xml_.size(), pugi::parse_default,
                                                                   pugi::encoding_utf8);
        // A syntax error leaves no node to name, so this message is built here from the parser's
        // offset instead of by fail.
        if (!parsed)
            throw platform::ZazudiError("report template line " + std::to_string(lineAt(parsed.offset)) + ": " +
                                        parsed.description());
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "report")
            fail(root, "the root element is not <report>");
        ReportTemplate result;
        result.settings.previewZoom = number(root, "previewZoom", result.settings.previewZoom);
        // Zero is refused as well as negative values; infinity and NaN have already been refused
        // by number.
        if (result.settings.previewZoom <= 0)
            fail(root, "attribute \"previewZoom\" is not positive");
        if (const pugi::xml_attribute printer = root.attribute("printer"))
            result.settings.printer = printer.value();
        // Data sets first, wherever they stand, so that every band is checked against all of them.
        for (pugi::xml_node node : root.children("dataSet"))
            result.settings.dataSets.push_back(requiredName(node));
        // Points into the local result, so it holds only while read runs; the pages have to be
        // read within this call.
        dataSets_ = &result.settings.dataSets;
        for (pugi::xml_node node : root.children()) {
            // Stray text between the elements is passed over, and the data sets were taken in the
            // loop above.
            if (node.type() != pugi::node_element || std::string_view(node.name()) == "dataSet")
                continue;
            if (std::string_view(node.name()) != "page")
                fail(node, "unknown element");
            readPage(node, result.addPage(std::make_unique<ReportPage>(requiredName(node))));
        }
        return result;
    }

private:
    // Gives the line, the element with its name if it has one, and the reason. As it never
    // returns, the value-returning readers below can end in it without a return of their own.
    [[noreturn]] void fail(const pugi::xml_node& node, const std::string& reason) const {
        std::string element = "<" + std::string(node.name());
        if (const pugi::xml_attribute name = node.attribute("name"))
            element += " name=\"" + std::string(name.value()) + "\"";
        element += ">";
        throw platform::ZazudiError("report template line " + std::to_string(lineAt(node.offset_debug())) + ", " +
                                    element + ": " + reason);
    }

    int lineAt(std::ptrdiff_t offset) const {
        const std::size_t end = std::min<std::size_t>(std::size_t(std::max<std::ptrdiff_t>(offset, 0)), xml_.size());
        return 1 + int(std::count(xml_.begin(), xml_.begin() + std::ptrdiff_t(end), '\n'));
    }

    // pugixml answers an empty string for an absent attribute, so a missing name and an empty one
    // get the same error.
    std::string requiredName(const pugi::xml_node& node) const {
        const std::string name = node.attribute("name").value();
        if (name.empty())
            fail(node, "attribute \"name\" is missing");
        return name;
    }

    // The fallback stands in only for an absent attribute; a present one that does not parse is an
    // error. Passing nullopt makes the attribute required, as readBand does for the height.
    double number(const pugi::xml_node& node, const char* attribute, std::optional<double> fallback) const {
        const pugi::xml_attribute value = node.attribute(attribute);
        if (!value) {
            if (!fallback)
                fail(node, "attribute \"" + std::string(attribute) + "\" is missing");
            return *fallback;
        }
        const std::optional<double> parsed = platform::parseDouble(value.value());
        // Infinity and NaN are refused too, because they would slip through comparisons such as
        // the test for a negative size or spoil the geometry later.
        if (!parsed || !std::isfinite(*parsed))
            fail(node, "attribute \"" + std::string(attribute) + "\" is not a number");
        return *parsed;
    }

    // Only the two exact lower-case words count: "True", "1" or an empty value is an error, not
    // the fallback.
    bool flag(const pugi::xml_node& node, const char* attribute, bool fallback = false) const {
        const pugi::xml_attribute value = node.attribute(attribute);
        if (!value)
            return fallback;
        const std::string_view text = value.value();
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        fail(node, "attribute \"" + std::string(attribute) + "\" is neither \"true\" nor \"false\"");
    }

    QColor colour(const pugi::xml_node& node, const char* attribute, QColor fallback) const {
        const pugi::xml_attribute value = node.attribute(attribute);
        if (!value)
            return fallback;
        // Takes what Qt reads as a colour: a name such as "red", #RRGGBB, or #AARRGGBB with the
        // opacity first, so "#80ff0000" is a half-transparent red.
        const QColor parsed = QColor::fromString(QLatin1StringView(value.value()));
        if (!parsed.isValid())
            fail(node, "attribute \"" + std::string(attribute) + "\" is not a colour");
        return parsed;
    }

    // Looks the attribute's text up in a table of allowed words, letter case included. The
    // fallback is for an absent attribute only, so a misspelt word is reported instead of quietly
    // becoming the default.
    template <class Enum, std::size_t N>
    Enum choice(const pugi::xml_node& node, const char* attribute, const std::pair<const char*, Enum> (&table)[N],
                Enum fallback) const {
        const pugi::xml_attribute value = node.attribute(attribute);
        if (!value)
            return fallback;
        for (const auto& [text, result] : table)
            if (std::string_view(value.value()) == text)
                return result;
        fail(node, "attribute \"" + std::string(attribute) + "\" has an unknown value");
    }

    // Reads the sides as words separated by spaces. "left bottom" gives "left" from 0 to 4, then
    // "bottom" from 5 to 11, and start becomes 12, which ends the loop. Doubled spaces yield empty
    // words, which are skipped; an absent attribute sets no side. The attribute names are
    // parameters so that messages can quote the one at fault.
    Frame frame(const pugi::xml_node& node, const char* attribute, const char* colourAttribute,
                const char* widthAttribute) const {
        Frame result;
        const std::string sides = node.attribute(attribute).value();
        std::size_t start = 0;
        while (start < sides.size()) {
            std::size_t end = sides.find(' ', start);
            if (end == std::string::npos)
                end = sides.size();
            const std::string_view side = std::string_view(sides).substr(start, end - start);
            if (side == "left")
                result.left = true;
            else if (side == "top")
                result.top = true;
            else if (side == "right")
                result.right = true;
            else if (side == "bottom")
                result.bottom = true;
            else if (side == "all")
                result.left = result.top = result.right = result.bottom = true;
            else if (!side.empty())
                fail(node, "attribute \"" + std::string(attribute) + "\" names an unknown side");
            start = end + 1;
        }
        // Read even when no side is set, so a wrong colour or width is reported all the same.
        result.colour = colour(node, colourAttribute, result.colour);
        result.width = number(node, widthAttribute, result.width);
        return result;
    }

    void readPage(const pugi::xml_node& node, ReportPage& page) const {
        page.paperWidthMm = number(node, "width", page.paperWidthMm);
        page.paperHeightMm = number(node, "height", page.paperHeightMm);
        page.leftMarginMm = number(node, "left", page.leftMarginMm);
        page.rightMarginMm = number(node, "right", page.rightMarginMm);
        page.topMarginMm = number(node, "top", page.topMarginMm);
        page.bottomMarginMm = number(node, "bottom", page.bottomMarginMm);
        page.frame = frame(node, "frame", "frameColour", "frameWidth");
        // Can be judged only when all the sizes and margins are in, since each may be fine alone
        // and yet leave nothing together. It comes before the bands so that the error names the
        // page.
        if (page.printableArea().width() <= 0 || page.printableArea().height() <= 0)
            fail(node, "the margins leave no printable area");
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::string_view(child.name()) != "band")
                fail(child, "unknown element");
            readBand(child, page);
        }
    }

    // Adds the band to the page before its objects are read, so bands and objects keep the
    // document's order. When something fails halfway the exception leaves read, and the unfinished
    // template goes with it.
    void readBand(const pugi::xml_node& node, ReportPage& page) const {
        static constexpr std::pair<const char*, BandKind> kinds[] = {
            {"reportTitle", BandKind::reportTitle}, {"pageHeader", BandKind::pageHeader},
            {"pageFooter", BandKind::pageFooter},   {"masterData", BandKind::masterData},
            {"detailData", BandKind::detailData}};
        // Tested first because choice would otherwise take a missing kind for masterData, the
        // fallback it has to be given.
        if (!node.attribute("kind"))
            fail(node, "attribute \"kind\" is missing");
        const BandKind kind = choice(node, "kind", kinds, BandKind::masterData);
        // A detail band belongs right after a master band or another detail band: master, detail,
        // detail passes, while master, page footer, detail fails. This must run before addBand,
        // when back() is still the preceding band, and the test for an empty list keeps back()
        // from being called without one.
        if (kind == BandKind::detailData &&
            (page.bands().empty() || (page.bands().back()->kind() != BandKind::masterData &&
                                      page.bands().back()->kind() != BandKind::detailData)))
            fail(node, "a detail band follows no master band");
        Band& band = page.addBand(std::make_unique<Band>(requiredName(node), kind));
        // Has no default: a band must state its height.
        band.height = number(node, "height", std::nullopt);
        band.dataSet = node.attribute("dataSet").value();
        // The names are compared exactly here, letter case included, unlike in findObject. A band
        // without a data set passes.
        if (!band.dataSet.empty() && !dataSets_->empty() &&
            std::find(dataSets_->begin(), dataSets_->end(), band.dataSet) == dataSets_->end())
            fail(node, "data set \"" + band.dataSet + "\" is not declared");
        band.stretch = flag(node, "stretch");
        band.allowSplit = flag(node, "allowSplit");
        band.notOnFirstSheet = flag(node, "notOnFirstSheet");
        band.printIfDetailEmpty = flag(node, "printIfDetailEmpty");
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            band.addObject(readObject(child));
        }
    }

    // Picks the type by the element's name and reads what is particular to it, then what all
    // objects share: bounds, frame, shiftDown and visible. A new kind of object needs only a
    // branch here, as the shared part follows for each. The local pointer owns the object until it
    // is returned, so a failure on the way frees it.
    std::unique_ptr<ReportObject> readObject(const pugi::xml_node& node) const {
        const std::string_view element = node.name();
        std::unique_ptr<ReportObject> object;
        if (element == "memo")
            object = readMemo(node);
        else if (element == "line") {
            auto line = std::make_unique<LineObject>(requiredName(node));
            line->colour = colour(node, "colour", line->colour);
            line->lineWidth = number(node, "lineWidth", line->lineWidth);
            object = std::move(line);
        } else if (element == "rectangle") {
            auto rectangle = std::make_unique<RectangleObject>(requiredName(node));
            rectangle->fill = colour(node, "fill", rectangle->fill);
            object = std::move(rectangle);
        } else if (element == "picture") {
            auto picture = std::make_unique<PictureObject>(requiredName(node));
            picture->file = node.attribute("file").value();
            object = std::move(picture);
        } else if (element == "richText") {
            auto rich = std::make_unique<RichTextObject>(requiredName(node));
            rich->stretch = flag(node, "stretch");
            rich->gapX = number(node, "gapX", rich->gapX);
            rich->gapY = number(node, "gapY", rich->gapY);
            object = std::move(rich);
        } else
            fail(node, "unknown element");
        const double width = number(node, "width", std::nullopt);
        const double height = number(node, "height", std::nullopt);
        // Zero is allowed, because a level line has no height and an upright one no width. Left
        // and top may be negative.
        if (width < 0 || height < 0)
            fail(node, "a negative size");
        object->setBounds(QRectF(number(node, "left", std::nullopt), number(node, "top", std::nullopt), width, height));
        object->setFrame(frame(node, "frame", "frameColour", "frameWidth"));
        object->setShiftDown(flag(node, "shiftDown"));
        // The one flag here that defaults to true: an object is shown unless the template says
        // otherwise.
        object->setVisible(flag(node, "visible", true));
        return object;
    }

    std::unique_ptr<MemoObject> readMemo(const pugi::xml_node& node) const {
        static constexpr std::pair<const char*, HAlign> hAligns[] = {
            {"left", HAlign::left}, {"centre", HAlign::centre}, {"right", HAlign::right}};
        static constexpr std::pair<const char*, VAlign> vAligns[] = {
            {"top", VAlign::top}, {"centre", VAlign::centre}, {"bottom", VAlign::bottom}};
        auto memo = std::make_unique<MemoObject>(requiredName(node));
        // child_value gives the element's first text or CDATA node with its entities decoded, and
        // an empty string when there is none. Text made up of blanks alone is dropped by the
        // parser's default settings and also comes out empty.
        memo->text = node.child_value();
        if (const pugi::xml_attribute family = node.attribute("font"))
            memo->font.family = family.value();
        memo->font.size = number(node, "size", memo->font.size);
        // The default size is tested along with a given one, so a memo leaves here with a size
        // above zero.
        if (memo->font.size <= 0)
            fail(node, "attribute \"size\" is not positive");
        memo->font.bold = flag(node, "bold");
        memo->font.italic = flag(node, "italic");
        memo->font.underline = flag(node, "underline");
        memo->font.colour = colour(node, "colour", memo->font.colour);
        memo->hAlign = choice(node, "halign", hAligns, memo->hAlign);
        memo->vAlign = choice(node, "valign", vAligns, memo->vAlign);
        memo->wordWrap = flag(node, "wrap", memo->wordWrap);
        const double rotation = number(node, "rotation", 0);
        // Compared before the cast to int, which would cut 90.5 down to 90 and let it pass.
        if (rotation != 0 && rotation != 90)
            fail(node, "attribute \"rotation\" is neither 0 nor 90");
        memo->rotation = int(rotation);
        memo->autoWidth = flag(node, "autoWidth");
        memo->stretch = flag(node, "stretch");
        memo->fill = colour(node, "fill", memo->fill);
        memo->gapX = number(node, "gapX", memo->gapX);
        memo->gapY = number(node, "gapY", memo->gapY);
        return memo;
    }

    std::string_view xml_;
    const std::vector<std::string>* dataSets_ = nullptr;  // the report's declared data sets
};

} // namespace

// The view needs to last only for this call, since the template holds its own copies of the names
// and texts.
ReportTemplate parseTemplate(std::string_view xml) {
    return Reader(xml).read();
}

// Throws a FileError when the file cannot be opened and a ZazudiError when its content is no valid
// template, so a caller has both to expect.
ReportTemplate loadTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // QFile keeps the system's reason to itself: the file is asked again, for the user's message.
        const std::filesystem::path name = path.toStdString();
        std::error_code ignored;
        // The directory test comes first because access would succeed on a readable directory. A
        // file that access finds readable, though opening it failed, is reported as EIO. Otherwise
        // errno still holds the reason access has just set, such as ENOENT for a missing file or
        // EACCES for a forbidden one, so no other call may come between the two.
        const int error = std::filesystem::is_directory(name, ignored) ? EISDIR
                          : ::access(name.c_str(), R_OK) == 0          ? EIO
                                                                        : errno;
        throw platform::FileError(platform::fileErrors::open, name, error);
    }
    // The view passed on points into bytes, which must stay alive until the parsing is over. An
    // empty file goes the same way and is refused by the parser for want of a root element.
    const QByteArray bytes = file.readAll();
    return parseTemplate(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace zazudi::report::engine
