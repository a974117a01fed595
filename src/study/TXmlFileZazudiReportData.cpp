/*
 * Keeps a report's user data and options in two in-memory maps and carries them to and from one
 * XML document. Construction fills the built-in defaults, then either writes an empty document or
 * loads the file; after that the setters change only memory, and each save rebuilds the whole
 * document from the two maps. Option lookups fall back to the built-in defaults, which no save
 * writes out. Loading and saving share the redirection state and the remembered file bytes, which
 * settle where a save goes and how it is carried out.
 */
#include "study/TXmlFileZazudiReportData.h"

#include <system_error>
#include <utility>

#include "log/Traza.h"
#include "platform/FileIO.h"
#include "platform/Folders.h"
#include "platform/Cp1252Xml.h"
#include "study/DefaultReportOptions.h"

namespace zazudi::study {
namespace {

// The create mode of the Windows file stream, kept in the log line that reports a save.
constexpr int kCreateMode = 65280;

// An element without a key attribute is skipped, and of two elements with the same key the later
// one wins.
void readEntries(const pugi::xml_node& root, const char* tag, std::map<std::string, std::string, std::less<>>& map) {
    for (const pugi::xml_node element : root.children(tag)) {
        if (const pugi::xml_attribute key = element.attribute("key")) map.insert_or_assign(key.value(), platform::textContent(element));
    }
}

} // namespace

TXmlFileZazudiReportData::TXmlFileZazudiReportData(std::filesystem::path fileName, bool create)
    : fileName_(std::move(fileName)) {
    fillDefaultOptions();
    if (create) {
        writeFile();
    } else {
        readFile();
    }
}

std::filesystem::path TXmlFileZazudiReportData::defaultOptionsFile() {
    return platform::dataFolder() / "DefaultReportOptions";
}

bool TXmlFileZazudiReportData::hasUserData(std::string_view key) const { return userData_.contains(key); }

std::string TXmlFileZazudiReportData::getUserData(std::string_view key) {
    // Inserting the missing key makes hasUserData true from then on, and the next save writes an
    // element for it.
    return userData_.try_emplace(std::string(key)).first->second;
}

void TXmlFileZazudiReportData::setUserData(std::string_view key, std::string_view value) {
    userData_.insert_or_assign(std::string(key), std::string(value));
}

void TXmlFileZazudiReportData::removeUserData(std::string_view key) {
    if (const auto found = userData_.find(key); found != userData_.end()) userData_.erase(found);
}

std::string TXmlFileZazudiReportData::getDefaultOption(std::string_view key) const {
    const auto found = defaultOptions_.find(key);
    return found != defaultOptions_.end() ? found->second : std::string();
}

std::string TXmlFileZazudiReportData::getOption(std::string_view key) const {
    const auto found = options_.find(key);
    return found != options_.end() ? found->second : getDefaultOption(key);
}

void TXmlFileZazudiReportData::setOption(std::string_view key, std::string_view value) {
    options_.insert_or_assign(std::string(key), std::string(value));
}

void TXmlFileZazudiReportData::save() { writeFile(); }

void TXmlFileZazudiReportData::fillDefaultOptions() { addDefaultReportOptions(defaultOptions_); }

// A size that cannot be read, as for a missing file, counts as not empty, so readFile does not
// write over it.
bool TXmlFileZazudiReportData::isFileEmpty() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(fileName_, error);
    return !error && size == 0;
}

void TXmlFileZazudiReportData::readFile() {
    std::error_code error;
    // Only a definite "not found" redirects; with any other status error the own file name stays
    // and the read below meets the problem.
    if (std::filesystem::status(fileName_, error).type() == std::filesystem::file_type::not_found) {
        redirected_ = true;
        ownFileName_ = fileName_;
        fileName_ = defaultOptionsFile();
    }
    // An empty file is made a document first; when it is the default options file, this ends the
    // redirection and the own file is the one read.
    if (isFileEmpty()) writeFile();
    std::string bytes = platform::readWholeFile(fileName_);
    pugi::xml_document document;
    platform::parseCp1252Xml(std::string_view(bytes), document, fileName_.string());
    // The default options file read in place of the own file is never written by this store.
    if (!redirected_) read_ = std::move(bytes);
    const pugi::xml_node root = document.document_element();
    // While redirected, the entries of the default options file land in this store's own maps, so
    // the first save copies them into the own file.
    readEntries(root, "userData", userData_);
    readEntries(root, "option", options_);
}

void TXmlFileZazudiReportData::writeFile() {
    // The flag and both names change together, and stored_ is dropped because it describes the
    // file fileName_ named before.
    if (redirected_) {
        fileName_ = ownFileName_;
        ownFileName_.clear();
        redirected_ = false;
        stored_.reset();
    }
    auto& trace = log::Traza::getInstance();
    trace.printDefault("Actualizando contenido del archivo de opciones de reporte:'%s'", fileName_.c_str());
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("zazudiReport");
    const auto appendEntries = [&](const TextMap& map, bool isOption) {
        for (const auto& [key, value] : map) {
            pugi::xml_node element = root.append_child(isOption ? "option" : "userData");
            element.append_attribute("key").set_value(key.c_str());
            // An empty value gets no text node, but its key survives, since readEntries asks only
            // for the attribute.
            if (!value.empty()) element.append_child(pugi::node_pcdata).set_value(value.c_str());
            trace.printDefault(isOption ? "Agregando Opciones.['%s', '%s']" : "Agregando datos.['%s', '%s']",
                               key.c_str(), value.c_str());
        }
    };
    trace.printDefault("Cantidad de datos a guardar: %d", static_cast<int>(userData_.size()));
    appendEntries(userData_, false);
    trace.printDefault("Cantidad de opciones a guardar: %d", static_cast<int>(options_.size()));
    appendEntries(options_, true);
    std::string bytes = platform::serializeCp1252Xml(document);
    // Taken out before the comparison, so the bytes read count for one save only, even if that
    // save throws.
    std::optional<std::string> read = std::exchange(read_, std::nullopt);
    // After a load without edits, stored_ is empty and equal bytes are only made durable; if that
    // returns false, or anything differs, the file goes through replaceFileIfChanged.
    if (!stored_ && read && bytes == *read && platform::makeDurableWhereItStands(fileName_, bytes.size())) {
        stored_ = std::move(bytes);
    } else {
        platform::replaceFileIfChanged(fileName_, std::move(bytes), stored_);
    }
    trace.printDefault("Guardando archivo de reportes. Resultado: %s, fmCreate: %d", "true", kCreateMode);
}

} // namespace zazudi::study
