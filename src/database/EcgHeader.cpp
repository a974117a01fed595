#include "database/EcgHeader.h"

#include <cstring>

#include "database/DatabaseXml.h"
#include "database/PatientRecordXml.h"
#include "database/StudyFiles.h"
#include "platform/Cp1252Xml.h"
#include "platform/FileIO.h"
#include "platform/Numbers.h"
#include "platform/XmlParseError.h"

namespace zazudi::database {
namespace {

// The "%i=%s;" entries of the channel list: every child element, whatever its name, gives a name
// entry, and a gain entry when it has a gain.
void readChannelList(pugi::xml_node channelList, StudyData& record) {
    std::string names;
    std::string gains;
    for (const pugi::xml_node channel : channelList.children()) {
        if (channel.type() != pugi::node_element) continue;
        const std::string index = platform::formatInt(platform::scanInt(channel.attribute("id").value()));
        names += index + "=" + channel.attribute("name").value() + ";";
        if (const pugi::xml_attribute gain = channel.attribute("gain")) gains += index + "=" + gain.value() + ";";
    }
    record.ECGChannelNames = names;
    record.ECGChannelGains = gains;
}

std::int32_t numberOrZero(pugi::xml_node root, const char* name) {
    return parseInt32(getChildText(root, name)).value_or(0);
}

} // namespace

std::string readEcgHeaderText(const std::filesystem::path& file) {
    const platform::BinaryFile recording(file, platform::BinaryFile::Mode::ReadOnly);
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
        document.reset();
        return false;
    }
}

bool readEcgHeader(const std::filesystem::path& file, StudyData& study, PatientData& patient) {
    pugi::xml_document document;
    if (!parseEcgHeader(file, document)) return false;
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node patientElement = root.child("patient");
    const pugi::xml_node ecg = root.child("ecg");

    study.id = numberOrZero(root, "studyID");
    study.patientId = numberOrZero(root, "patientID");
    if (patientElement) readPatientData(patientElement, patient);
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
    study.patientAge = getChildText(patientElement, "age");
    study.patientWeight = getChildText(patientElement, "weight");
    study.patientHeight = getChildText(patientElement, "height");
    study.institutionName = getChildText(root, "institution");
    study.doctorName = getChildText(root, "doctorName");
    study.referringDoctorName = getChildText(root, "referringDoctorName");
    study.treatment = "";
    study.indication = "";
    study.comments = "";
    study.conclusion = "";
    return true;
}

} // namespace zazudi::database
