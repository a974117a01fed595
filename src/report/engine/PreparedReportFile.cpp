/*
 * Saves a prepared report as an XML file and builds an equal one back from it, without running the
 * preparation again. Writing walks sheets and items in their order and hands each item's content
 * to a visitor that puts a kind name and that kind's data on the item's element. Reading takes the
 * same names, picks the content by the kind and lets the caller's maker create the graphic
 * objects. The small set and get helpers come in pairs, so an attribute name or format changed on
 * one side must change on the other. Missing or malformed values that the getters check end the
 * whole read with an exception.
 */
#include "report/engine/PreparedReportFile.h"

#include <QBuffer>
#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "platform/Cp1252Xml.h"
#include "platform/Numbers.h"
#include "platform/ZazudiError.h"
#include "report/engine/TextLayout.h"

namespace zazudi::report::engine {
namespace {

constexpr const char* kDamaged = "informe guardado dañado";
// The reader accepts this number alone, so raising it makes it refuse the files written before.
constexpr int kVersion = 1;

// It does not return, which is why the getters below may use a value straight after their check.
[[noreturn]] void damaged(const std::string& why) { throw platform::ZazudiError(kDamaged, why); }

// Doubles as the shortest text that reads back as the same double: a sheet read back lays every
// item on the same point.
void setNumber(pugi::xml_node node, const char* name, double value) {
    node.append_attribute(name).set_value(platform::formatShortest(value).c_str());
}

// A missing attribute, text that is no number, and an infinite or NaN value all count as damage,
// so no such coordinate reaches a sheet.
double number(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute attribute = node.attribute(name);
    const std::optional<double> value = attribute ? platform::parseDouble(attribute.value()) : std::nullopt;
    if (!value || !std::isfinite(*value)) damaged(std::string("falta el número ") + name + " en " + node.name());
    return *value;
}

// Both bounds are inclusive and are checked on the long long, before the cast to int could cut a
// large value short.
int integer(const pugi::xml_node& node, const char* name, int minimum, int maximum) {
    const pugi::xml_attribute attribute = node.attribute(name);
    const std::optional<long long> value = attribute ? platform::parseInt(attribute.value()) : std::nullopt;
    if (!value || *value < minimum || *value > maximum) damaged(std::string("falta el entero ") + name + " en " + node.name());
    return static_cast<int>(*value);
}

void setText(pugi::xml_node node, const char* name, const QString& value) {
    node.append_attribute(name).set_value(value.toStdString().c_str());
}

// An absent attribute reads as empty text, not as an error; the callers judge whether that is
// acceptable.
QString text(const pugi::xml_node& node, const char* name) { return QString::fromUtf8(node.attribute(name).value()); }

// The #AARRGGBB form keeps the alpha. A transparent fill is written as #00000000; without alpha it
// would be #000000 and come back as opaque black, covering what lies beneath.
void setColour(pugi::xml_node node, const char* name, const QColor& colour) {
    setText(node, name, colour.name(QColor::HexArgb));
}

QColor colour(const pugi::xml_node& node, const char* name) {
    const QColor value = QColor::fromString(text(node, name));
    if (!value.isValid()) damaged(std::string("color no válido en ") + node.name());
    return value;
}

void setRect(pugi::xml_node node, const QRectF& rect) {
    setNumber(node, "x", rect.x());
    setNumber(node, "y", rect.y());
    setNumber(node, "width", rect.width());
    setNumber(node, "height", rect.height());
}

QRectF rect(const pugi::xml_node& node) {
    return QRectF(number(node, "x"), number(node, "y"), number(node, "width"), number(node, "height"));
}

void setFont(pugi::xml_node node, const QFont& font) { setText(node, "font", font.toString()); }

QFont font(const pugi::xml_node& node) {
    QFont value;
    if (!value.fromString(text(node, "font"))) damaged(std::string("tipo de letra no válido en ") + node.name());
    return value;
}

// The writing of each kind of content into its item's element.
struct ContentWriter {
    // A pugixml node is a light handle, so this copy still writes into the caller's element. It is
    // mutable because appending is a non-const call and the operators are const.
    mutable pugi::xml_node item;

    void operator()(const std::monostate&) const { item.append_attribute("kind").set_value("none"); }

    void operator()(const PreparedText& content) const {
        item.append_attribute("kind").set_value("text");
        setFont(item, content.font);
        setColour(item, "colour", content.colour);
        item.append_attribute("rotation").set_value(content.rotation);
        for (const TextLine& line : content.lines) {
            pugi::xml_node node = item.append_child("line");
            setNumber(node, "x", line.origin.x());
            setNumber(node, "y", line.origin.y());
            node.text().set(line.text.toStdString().c_str());
        }
    }

    void operator()(const PreparedLine& content) const {
        item.append_attribute("kind").set_value("line");
        setColour(item, "colour", content.colour);
        setNumber(item, "lineWidth", content.width);
    }

    void operator()(const PreparedImage& content) const {
        item.append_attribute("kind").set_value("image");
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A null image leaves the buffer empty and so the element's text too, which the reader
        // takes as a null image again.
        if (!content.image.isNull()) content.image.save(&buffer, "PNG");
        item.text().set(png.toBase64().constData());
    }

    void operator()(const PreparedRichText& content) const {
        item.append_attribute("kind").set_value("rich");
        setNumber(item, "fromY", content.fromY);
        setNumber(item, "toY", content.toY);
        setNumber(item, "gapX", content.gapX);
        setNumber(item, "gapY", content.gapY);
        // The slice limits fromY and toY are heights in the laid-out document, so they meet the
        // same lines only when the text wraps at the same width again.
        setNumber(item, "textWidth", content.document ? content.document->textWidth() : 1.0);
        // The whole document is written even for a slice. Two slices that shared one document
        // therefore each carry a full copy and come back with a document of their own.
        item.text().set(content.document ? content.document->toHtml().toStdString().c_str() : "");
    }

    void operator()(const PreparedGraphic& content) const {
        // An object that cannot be made again is kept as the space it takes.
        if (!content.object || content.object->className().empty()) {
            item.append_attribute("kind").set_value("none");
            return;
        }
        item.append_attribute("kind").set_value("graphic");
        item.append_attribute("class").set_value(content.object ? content.object->className().c_str() : "");
        item.append_attribute("state").set_value(content.object ? content.object->stateText().c_str() : "");
    }
};

// Rectangle, fill and frame are read before the kind is looked at, so an item of kind "none" still
// keeps its box and border.
PreparedItem readItem(const pugi::xml_node& node, const GraphicMaker& makeGraphic) {
    PreparedItem item;
    item.name = node.attribute("name").value();
    item.rect = rect(node);
    item.fill = colour(node, "fill");
    // One letter for each side drawn: "LB" gives left and bottom and no top or right. The order of
    // the letters does not matter, and an absent attribute means no border.
    const std::string sides = node.attribute("frame").value();
    item.frame.left = sides.find('L') != std::string::npos;
    item.frame.top = sides.find('T') != std::string::npos;
    item.frame.right = sides.find('R') != std::string::npos;
    item.frame.bottom = sides.find('B') != std::string::npos;
    item.frame.colour = colour(node, "frameColour");
    item.frame.width = number(node, "frameWidth");
    const std::string kind = node.attribute("kind").value();
    if (kind == "none") return item;
    if (kind == "text") {
        // The lines start empty and are filled below in file order. A rotation of 90 passes; 360
        // or -90 is refused as damage.
        PreparedText content{{}, font(node), colour(node, "colour"), integer(node, "rotation", 0, 359)};
        for (const pugi::xml_node line : node.children("line"))
            content.lines.push_back(TextLine{QPointF(number(line, "x"), number(line, "y")), QString::fromUtf8(line.text().get())});
        item.content = std::move(content);
    } else if (kind == "line") {
        item.content = PreparedLine{colour(node, "colour"), number(node, "lineWidth")};
    } else if (kind == "image") {
        PreparedImage content;
        const QByteArray png = QByteArray::fromBase64(QByteArray(node.text().get()));
        // Empty data stands for a null image; data that is there but does not decode as PNG is
        // damage.
        if (!png.isEmpty() && !content.image.loadFromData(png, "PNG")) damaged("imagen no válida en " + item.name);
        item.content = std::move(content);
    } else if (kind == "rich") {
        auto document = std::make_shared<QTextDocument>();
        document->setHtml(QString::fromUtf8(node.text().get()));
        // As the preparation laid it out: report units, no margin.
        document->documentLayout()->setPaintDevice(&TextLayout::reportDevice());
        document->setUseDesignMetrics(true);
        document->setDocumentMargin(0);
        // Widths below 1 are raised to 1, since Qt takes a negative text width as no limit and
        // would stop wrapping the lines.
        document->setTextWidth(std::max(number(node, "textWidth"), 1.0));
        item.content = PreparedRichText{std::move(document), number(node, "fromY"), number(node, "toY"),
                                        number(node, "gapX"), number(node, "gapY")};
    } else if (kind == "graphic") {
        // The maker gets the class name, the item's name and the state text. A null result fails
        // the whole read, so a report never comes back with a graphic silently left out.
        std::unique_ptr<GraphicObject> object =
            makeGraphic(node.attribute("class").value(), item.name, node.attribute("state").value());
        if (!object) damaged("objeto gráfico sin clase en " + item.name);
        // The bounds hold the size alone, from the origin; the place on the sheet stays in the
        // item's rectangle.
        object->setBounds(QRectF(QPointF(0, 0), item.rect.size()));
        item.content = PreparedGraphic{std::move(object)};
    } else {
        // An item without a kind attribute ends here too, with an empty kind.
        damaged("contenido desconocido en " + item.name + ": " + kind);
    }
    return item;
}

} // namespace

// The whole tree is built in memory before the file is written. Element order carries meaning:
// sheets are in print order, and the reader restores the items in the order found here.
void writePreparedReport(const PreparedReport& report, const std::filesystem::path& file, std::string_view stamp) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("preparedReport");
    root.append_attribute("version").set_value(kVersion);
    // The copy into a string supplies the terminating null that a string_view need not have.
    root.append_attribute("stamp").set_value(std::string(stamp).c_str());
    for (const PreparedSheet& sheet : report.sheets()) {
        pugi::xml_node node = root.append_child("sheet");
        node.append_attribute("page").set_value(sheet.pageName.c_str());
        node.append_attribute("number").set_value(sheet.number);
        setNumber(node, "paperWidth", sheet.paperSize.width());
        setNumber(node, "paperHeight", sheet.paperSize.height());
        for (const PreparedItem& item : sheet.items) {
            pugi::xml_node element = node.append_child("item");
            element.append_attribute("name").set_value(item.name.c_str());
            setRect(element, item.rect);
            setColour(element, "fill", item.fill);
            // The letters must match those readItem looks for.
            std::string sides;
            if (item.frame.left) sides += 'L';
            if (item.frame.top) sides += 'T';
            if (item.frame.right) sides += 'R';
            if (item.frame.bottom) sides += 'B';
            element.append_attribute("frame").set_value(sides.c_str());
            setColour(element, "frameColour", item.frame.colour);
            setNumber(element, "frameWidth", item.frame.width);
            std::visit(ContentWriter{element}, item.content);
        }
    }
    platform::writeCp1252XmlFile(file, document);
}

// There are three outcomes: the report, null when the file bears another stamp than the one asked
// for, and an exception when the file is damaged. Callers must tell null from failure.
std::unique_ptr<PreparedReport> readPreparedReport(const std::filesystem::path& file, const GraphicMaker& makeGraphic,
                                                   std::optional<std::string_view> stamp) {
    pugi::xml_document document;
    platform::readCp1252XmlFile(file, document);
    const pugi::xml_node root = document.child("preparedReport");
    if (!root) damaged("no es un informe preparado: " + file.string());
    // A missing version reads as 0 and is refused. The check comes before the stamp, so a file of
    // another version throws even when its stamp would have differed.
    if (root.attribute("version").as_int() != kVersion) damaged("versión desconocida: " + std::string(root.attribute("version").value()));
    // This compares the characters, not the pointers. With no stamp given, a file with any stamp
    // is read. On a mismatch the sheets are not parsed, so damage in them goes unreported.
    if (stamp && root.attribute("stamp").value() != *stamp) return nullptr;
    auto report = std::make_unique<PreparedReport>();
    for (const pugi::xml_node node : root.children("sheet")) {
        PreparedSheet sheet;
        sheet.pageName = node.attribute("page").value();
        sheet.number = integer(node, "number", 0, 1000000);
        sheet.paperSize = QSizeF(number(node, "paperWidth"), number(node, "paperHeight"));
        for (const pugi::xml_node item : node.children("item")) sheet.items.push_back(readItem(item, makeGraphic));
        // A sheet joins the report once all its items are read. If one throws, the unfinished
        // report is freed and the caller gets nothing partial.
        report->sheets().push_back(std::move(sheet));
    }
    return report;
}

} // namespace zazudi::report::engine
