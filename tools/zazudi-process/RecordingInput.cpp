/*
 * Opens a card folder or a recording file and hands both back in the same form, so that the caller
 * need not know which it was. A path that is a directory is read as a card; any other, even one
 * that does not exist, is tried as a recording file. For a file, the header is parsed and checked
 * here before the source is made. For a card, the list of removable drives is replaced while the
 * source is constructed, and then put back.
 */
#include "RecordingInput.h"

#include <pugixml.hpp>

#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/RemovableDrives.h"
#include "platform/ZazudiError.h"
#include "signal/TMemoryCardSource.h"
#include "signal/TMemoryCardZazudiDevice.h"
#include "signal/TRawFileSource.h"

namespace zazudi::tools {

namespace {

// The header area of a recording file: XML text up to the first zero byte, within the first 4096.
constexpr std::size_t kHeaderArea = 4096;

int headerNumber(const pugi::xml_node& node, const char* what) {
    const auto value = platform::parseInt(platform::textContent(node));
    // The upper bound also keeps the narrowing to int below from overflowing.
    if (!value || *value <= 0 || *value > 100000) {
        throw platform::ZazudiError("invalid recording header", std::string("no valid ") + what);
    }
    return static_cast<int>(*value);
}

RecordingInput openRecordingFile(const std::filesystem::path& file) {
    platform::BinaryFile reader(file, platform::BinaryFile::Mode::ReadOnly);
    std::string header(kHeaderArea, '\0');
    // The string shrinks to the bytes really read, so a file shorter than the header area leaves
    // no padding, and the next line cuts it at the first zero byte.
    header.resize(reader.readAt(0, header.data(), header.size()));
    header.resize(header.find('\0') == std::string::npos ? header.size() : header.find('\0'));
    pugi::xml_document document;
    platform::parseCp1252Xml(header, document, file.string());
    const pugi::xml_node root = document.child("zazudiFile");
    const pugi::xml_node ecg = root.child("ecg");
    const int channels = headerNumber(ecg.child("channels"), "channel count");
    const int rate = headerNumber(ecg.child("samplingRate"), "sampling rate");
    const auto offset = platform::parseInt(root.attribute("offsetToData").value());
    // An offset of 4096 is still accepted: the data then begins right after the header area. The
    // limit of 4 channels is applied here because headerNumber accepts up to 100000.
    if (channels > 4 || !offset || *offset < 0 || *offset > static_cast<long long>(kHeaderArea)) {
        throw platform::ZazudiError("invalid recording header", file.string());
    }
    RecordingInput input;
    input.source = std::make_unique<signal::TRawFileSource>(file, channels, rate, static_cast<int>(*offset));
    input.version = platform::textContent(root.child("application").child("device").child("version"));
    input.name = file.stem().string();
    return input;
}

RecordingInput openCardFolder(const std::filesystem::path& folder) {
    // The card is looked for among the removable drives: here, the given folder only.
    const auto previous =
        platform::setRemovableDrives(std::make_shared<platform::FixedRemovableDrives>(std::vector{folder}));
    RecordingInput input;
    try {
        input.source = std::make_unique<signal::TMemoryCardSource>();
    } catch (...) {
        // The drive list is shared, so it is restored on failure as well as on success; otherwise
        // later lookups would go on seeing only this folder.
        platform::setRemovableDrives(previous);
        throw;
    }
    platform::setRemovableDrives(previous);
    input.version = input.source->getProperty("version");
    input.name = std::filesystem::absolute(folder).lexically_normal().filename().string();
    // A path such as /cards/one/ keeps its final separator when normalized, so its filename is
    // empty; the parent path is then /cards/one, which gives "one". The input "." is resolved in
    // the same way.
    if (input.name.empty()) input.name = std::filesystem::absolute(folder).lexically_normal().parent_path().filename().string();
    return input;
}

} // namespace

RecordingInput openRecordingInput(const std::filesystem::path& input) {
    if (std::filesystem::is_directory(input)) return openCardFolder(input);
    return openRecordingFile(input);
}

} // namespace zazudi::tools
