/*
 * Converts between the XML header at the start of a recording file and the program's study and
 * patient records. Reading goes from readEcgHeaderText through parseEcgHeader to one of two ends:
 * readEcgHeader fills the study and patient records, readEcgHeaderApplication the recorder and
 * analysis maps of a TZazudiStudy. Writing goes the other way: writeEcgHeader builds the document
 * from a study, ecgHeaderBytes encodes and measures it, and storeEcgHeader hands the bytes to the
 * recording. Nothing is kept between calls, so each read parses the file afresh.
 */
#include "database/EcgHeader.h"

#include <array>
#include <cstring>
#include <string_view>

#include "database/DatabaseXml.h"
#include "database/PatientRecordXml.h"
#include "database/StudyFiles.h"
#include "signal/TRawFileSignal.h"
#include "study/TZazudiStudy.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "platform/Translator.h"
#include "platform/ZazudiError.h"
#include "platform/XmlParseError.h"

namespace zazudi::database {
namespace {

// The "%i=%s;" entries of the channel list: every child element, whatever its name, gives a name
// entry, and a gain entry when it has a gain.
void readChannelList(pugi::xml_node channelList, StudyData& record) {
    // Two channels with ids 0 and 1, named "II" and "V5", of which only the first has a gain of
    // "5.00", give the names "0=II;1=V5;" and the gains "0=5.00;". Without a channelList the node
    // is null and has no children, so both fields are set to empty text.
    std::string names;
    std::string gains;
    for (const pugi::xml_node channel : channelList.children()) {
        // Comments and loose text between the channels are child nodes too; without this check
        // each would be taken for a channel.
        if (channel.type() != pugi::node_element) continue;
        const std::string index = platform::formatInt(platform::scanInt(channel.attribute("id").value()));
        names += index + "=" + channel.attribute("name").value() + ";";
        // The presence of the attribute counts, not its content: gain="" on channel 2 still adds
        // "2=;".
        if (const pugi::xml_attribute gain = channel.attribute("gain")) gains += index + "=" + gain.value() + ";";
    }
    record.ECGChannelNames = names;
    record.ECGChannelGains = gains;
}

// Each name serves twice: as the element below "patient" and, behind the prefix "patient/", as the
// key in the study's properties. The order here is the order in the file.
constexpr std::array<std::string_view, 15> kPatientElements = {
    "name",    "surname",        "gender",  "age",  "weight", "height", "birthDate",   "personID",
    "hospitalID", "socialSecurity", "address", "city", "state",  "phoneNumber", "paceMakerModel"};

// Shared by writeEcgHeader and readEcgHeaderApplication, so a name added here is both written and
// read back. The same text is the element name and the key in deviceProperties, without a prefix.
constexpr std::array<std::string_view, 13> kDeviceElements = {
    "device_type", "version", "sampling_rate", "channel_count", "bits_per_sample", "resolution", "rf",
    "gain",        "serial_number", "model", "battery_factor", "battery_load", "recording_length"};

// The value under the key, empty when the map has none; the map is not changed.
std::string_view valueOf(const study::TZazudiStudy::TextMap& map, std::string_view key) {
    // The view returned points into the map's own string, so it holds only as long as that entry
    // is neither changed nor erased.
    const auto found = map.find(key);
    return found == map.end() ? std::string_view() : std::string_view(found->second);
}

void appendTrimmed(pugi::xml_node parent, std::string_view name, std::string_view value) {
    appendTextElement(parent, name, trimBlanks(value));
}

void writeEcg(pugi::xml_node ecg, const signal::TSignal& recording) {
    const int channels = recording.getChannelCount();
    // A fixed text, matching the signed char samples of the recording that storeEcgHeader takes.
    appendTextElement(ecg, "sampleFormat", "signed char");
    appendTextElement(ecg, "channels", platform::formatInt(channels));
    appendTextElement(ecg, "samplingRate", platform::formatInt(recording.getSamplingRate()));
    appendTextElement(ecg, "resolution", platform::formatInt(recording.getResolution()));
    pugi::xml_node gain = ecg.append_child("gain");
    // The range given for the whole recording is that of channel 0, so the signal must have at
    // least one channel. The other channels show only their maximum, as the gain in the list
    // below.
    gain.append_attribute("min") = platform::formatFixed(recording.getChannel(0)->getMinimum(), 2).c_str();
    gain.append_attribute("max") = platform::formatFixed(recording.getChannel(0)->getMaximum(), 2).c_str();
    pugi::xml_node list = ecg.append_child("channelList");
    list.append_attribute("count") = platform::formatInt(channels).c_str();
    // The id is the channel's position counted from 0, which readChannelList turns into the key of
    // its entries.
    for (int index = 0; index < channels; ++index) {
        const signal::TChannel* channel = recording.getChannel(index);
        pugi::xml_node element = list.append_child("channel");
        element.append_attribute("id") = platform::formatInt(index).c_str();
        element.append_attribute("name") = channel->getName();
        element.append_attribute("gain") = platform::formatFixed(channel->getMaximum(), 2).c_str();
    }
}

std::int32_t numberOrZero(pugi::xml_node root, const char* name) {
    return parseInt32(getChildText(root, name)).value_or(0);
}

// Headers come in two layouts: the workstation's own, with age, weight and height in the patient
// element and the institution as "institution", and that of other writers of recording files, with
// patientAge, patientWeight, patientHeight and institutionName on the root. A value is read from
// whichever element its file holds, the workstation's first.
std::string textOfEither(pugi::xml_node parent, const char* name, pugi::xml_node otherParent, const char* otherName) {
    // The element's presence decides, not its text: an empty "age" in the patient element is still
    // the one read, and "patientAge" on the root is not consulted. Without a patient element,
    // parent is a null node whose child is null as well, so the root's value is taken.
    const pugi::xml_node element = parent.child(name);
    return element ? getChildText(parent, name) : getChildText(otherParent, otherName);
}

} // namespace

std::string readEcgHeaderText(const std::filesystem::path& file) {
    const platform::BinaryFile recording(file, platform::BinaryFile::Mode::ReadOnly);
    // The buffer is cut first to the bytes really read, as a file may be shorter than the header
    // area, and then to the first zero byte. The string's own terminator stops strlen when the
    // header holds no zero byte, so the search cannot run past the end.
    std::string header(kEcgHeaderBytes, '\0');
    header.resize(recording.readAt(0, header.data(), header.size()));
    header.resize(std::strlen(header.c_str()));
    return header;
}

bool parseEcgHeader(const std::filesystem::path& file, pugi::xml_document& document) {
    try {
        platform::parseCp1252Xml(readEcgHeaderText(file), document, file.string());
        return true;
    } catch (const platform::XmlParseError&) {
        // A failed parse can leave part of a tree behind; the reset keeps callers from finding it.
        // Only XmlParseError becomes false: the error for a file that cannot be read passes
        // through to the caller.
        document.reset();
        return false;
    }
}

bool readEcgHeader(const std::filesystem::path& file, StudyData& study, PatientData& patient) {
    pugi::xml_document document;
    // The parse comes before the first assignment, which is what leaves both records untouched on
    // failure.
    if (!parseEcgHeader(file, document)) return false;
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node patientElement = root.child("patient");
    const pugi::xml_node ecg = root.child("ecg");

    study.id = numberOrZero(root, "studyID");
    study.patientId = numberOrZero(root, "patientID");
    // Without a patient element, the patient record keeps what it held, except for the id set
    // below.
    if (patientElement) readPatientData(patientElement, patient);
    // Set after readPatientData, so that the "patientID" of the root decides and the two records
    // agree on the patient.
    patient.id = study.patientId;

    study.studyDateTime = getChildText(root, "studyDateTime");
    study.recordingDateTime = getChildText(root, "recordingDateTime");
    study.ECGSampleFormat = getChildText(ecg, "sampleFormat");
    study.ECGSamplingRate = getChildText(ecg, "samplingRate");
    study.ECGChannels = getChildText(ecg, "channels");
    readChannelList(ecg.child("channelList"), study);
    study.ECGResolution = getChildText(ecg, "resolution");
    const pugi::xml_node gain = ecg.child("gain");
    study.ECGGainMin = gain.attribute("min").value();
    study.ECGGainMax = gain.attribute("max").value();
    study.patientAge = textOfEither(patientElement, "age", root, "patientAge");
    study.patientWeight = textOfEither(patientElement, "weight", root, "patientWeight");
    study.patientHeight = textOfEither(patientElement, "height", root, "patientHeight");
    study.institutionName = textOfEither(root, "institution", root, "institutionName");
    study.doctorName = getChildText(root, "doctorName");
    study.referringDoctorName = getChildText(root, "referringDoctorName");
    study.treatment = getChildText(root, "treatment");
    study.indication = getChildText(root, "indication");
    study.comments = getChildText(root, "comments");
    // writeEcgHeader stores no conclusion, so there is none to read; clearing it keeps one from an
    // earlier use of the record from staying behind.
    study.conclusion = "";
    return true;
}

std::string writeEcgHeader(const study::TZazudiStudy& study) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("zazudiFile");
    root.append_attribute("version") = "1";
    root.append_attribute("offsetToData") = platform::formatInt(kEcgHeaderBytes).c_str();
    appendTextElement(root, "studyID", platform::formatInt(study.studyID));
    appendTextElement(root, "patientID", platform::formatInt(study.patientID));
    appendTrimmed(root, "institution", valueOf(study.properties, "institutionName"));
    appendTrimmed(root, "doctorName", valueOf(study.properties, "doctorName"));
    appendTrimmed(root, "referringDoctorName", valueOf(study.properties, "referringDoctorName"));
    // Both layouts name these three alike; an exported study keeps them.
    for (const char* name : {"treatment", "indication", "comments"}) appendTrimmed(root, name, valueOf(study.properties, name));
    appendTrimmed(root, "studyDateTime", study.studyDateTime);
    appendTrimmed(root, "recordingDateTime", study.recordingDateTime);
    pugi::xml_node patient = root.append_child("patient");
    for (const std::string_view name : kPatientElements) {
        // The key is a temporary string that lives until the end of this statement; valueOf
        // returns a view of the map's value, not of the key.
        appendTrimmed(patient, name, valueOf(study.properties, "patient/" + std::string(name)));
    }
    writeEcg(root.append_child("ecg"), *study.signal);
    pugi::xml_node application = root.append_child("application");
    application.append_attribute("name") = "Quenalt Zazudi";
    pugi::xml_node device = application.append_child("device");
    for (const std::string_view name : kDeviceElements) appendTrimmed(device, name, valueOf(study.deviceProperties, name));
    pugi::xml_node params = application.append_child("analysisParams");
    // Every parameter gets its element, with an empty value when the study has none. The copies to
    // std::string give pugixml the zero-terminated text it needs, and it keeps its own copy of
    // them.
    for (const std::string_view name : kAnalysisParams) {
        pugi::xml_node param = params.append_child("analysisParam");
        param.append_attribute("name") = std::string(name).c_str();
        param.append_attribute("value") = std::string(valueOf(study.analysisParams, name)).c_str();
    }
    return platform::cp1252ToUtf8(platform::serializeCp1252Xml(document));
}

std::string ecgHeaderBytes(const study::TZazudiStudy& study) {
    std::string bytes = platform::utf8ToCp1252(writeEcgHeader(study));
    // The limit counts Windows-1252 bytes, where "é" takes one byte and not the two of UTF-8. With
    // an area of 4096 bytes, a document of 4095 passes (4095 + 1 = 4096) and one of 4096 throws.
    if (bytes.size() + 1 > kEcgHeaderBytes) {
        throw platform::ZazudiError("error writing file",
                                    platform::trWith("cabecera del registro de %s bytes; caben %s",
                                                     {platform::formatInt(static_cast<long long>(bytes.size())),
                                                      platform::formatInt(kEcgHeaderBytes - 1)}));
    }
    // readEcgHeaderText stops at this byte, so whatever lies behind it in the header area is not
    // taken for part of the document.
    bytes.push_back('\0');
    return bytes;
}

void storeEcgHeader(signal::TRawFileSignal<signed char>& recording, const study::TZazudiStudy& study) {
    const std::string bytes = ecgHeaderBytes(study);
    // The size includes the zero byte and is at most kEcgHeaderBytes after the check in
    // ecgHeaderBytes, so the cast to int loses nothing.
    recording.writeHeader(bytes.data(), static_cast<int>(bytes.size()));
}

bool readEcgHeaderApplication(const std::filesystem::path& file, study::TZazudiStudy& study) {
    pugi::xml_document document;
    if (!parseEcgHeader(file, document)) return false;
    const pugi::xml_node application = document.document_element().child("application");
    const pugi::xml_node device = application.child("device");
    if (!device) return true;
    for (const std::string_view name : kDeviceElements) {
        study.deviceProperties.insert_or_assign(std::string(name), getChildText(device, name));
    }
    for (const pugi::xml_node param : application.child("analysisParams").children()) {
        if (param.type() != pugi::node_element) continue;
        const std::string name = param.attribute("name").value();
        // Any named parameter is taken, not just those in kAnalysisParams, and replaces the value
        // the study had. Of two elements with the same name, the later one wins.
        if (!name.empty()) study.analysisParams.insert_or_assign(name, param.attribute("value").value());
    }
    return true;
}

} // namespace zazudi::database
