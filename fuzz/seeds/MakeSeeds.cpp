// Writes the seed corpora of the fuzz targets: files the product's own writers make from an excerpt
// of a real record, and a few hand-made cases the writers never produce.
//
//   make_seeds <corpus folder> <card folder> <recording file>
//
// The card folder and the recording file are what the shared wfdb2card.py makes of one record
// ("--out" with "--events", and "--ecg"); fuzz/README.md gives the commands.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TRawFileBeatListV00.h"
#include "database/IndexFormats.h"
#include "database/RecordIndex.h"
#include "database/StudyFiles.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Cp1252Xml.h"
#include "platform/LittleEndian.h"
#include "platform/Registry.h"
#include "signal/TRawFileSignal.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TXmlFileZazudiReportData.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCardDataOffset = 5632;
constexpr std::size_t kEcgHeaderBytes = 4096;
constexpr std::size_t kFramesKept = 500;  // two seconds of three channels at 250 Hz

fs::path corpus;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fuzz::writeFile(corpus / target / name, bytes);
}

// Makes the product write a file below the scratch data folder, then keeps its bytes as a seed.
void seedFrom(const std::string& target, const std::string& name, const fs::path& written) {
    seed(target, name, fuzz::readFile(written));
}

struct ReferenceBeat {
    double timeS;
    char code;
};

std::vector<ReferenceBeat> referenceBeats(const fs::path& reference, double untilS) {
    std::vector<ReferenceBeat> beats;
    std::ifstream in(reference);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReferenceBeat beat{};
        std::string code;
        fields >> beat.timeS >> code;
        if (beat.timeS >= untilS) break;
        if (code == "N" || code == "V") beats.push_back({beat.timeS, code[0]});
    }
    return beats;
}

void cardSeeds(const fs::path& cardFolder) {
    const std::string card = fuzz::readFile(cardFolder / "ZAZUDI.ECG");
    const std::string excerpt = card.substr(0, kCardDataOffset + 3 * kFramesKept);
    seed("card_fuzzer", "real-excerpt", excerpt);
    seed("card_fuzzer", "no-frames", excerpt.substr(0, kCardDataOffset));
    seed("card_fuzzer", "one-byte-short", excerpt.substr(0, kCardDataOffset - 1));
    std::string marks = excerpt;
    // A low-battery mark, then the stop of a recording whose battery ran out.
    platform::putUInt32(marks.data() + 512 + 4 * 2, 0x80000000u | 300);
    platform::putUInt32(marks.data() + 512 + 4 * 3, 0xC0000000u | 450);
    seed("card_fuzzer", "battery-marks", marks);
    std::string odd = excerpt;
    odd.replace(4, 6, "abc\0\0\0", 6);   // a rate that is not a number
    odd.replace(26, 4, "\x80\xff-1", 4);  // a gain that is not above 0
    seed("card_fuzzer", "odd-fields", odd);
}

// The recording file: the tool's header and two seconds of its frames; and the first block of the
// real signal, for the beats and classes to measure.
std::unique_ptr<signal::TRawFileSignal<signed char>> ecgSeeds(const fs::path& recordingFile) {
    const std::string recording = fuzz::readFile(recordingFile);
    seed("ecg_fuzzer", "real-excerpt", recording.substr(0, kEcgHeaderBytes + 3 * kFramesKept));
    seed("ecg_fuzzer", "header-only", recording.substr(0, kEcgHeaderBytes));
    std::string cut = recording.substr(0, kEcgHeaderBytes);
    cut.resize(cut.find("<ecg>"));
    cut.resize(kEcgHeaderBytes, '\0');
    seed("ecg_fuzzer", "header-cut-short", cut + recording.substr(kEcgHeaderBytes, 30));

    using Signal = signal::TRawFileSignal<signed char>;
    const fs::path block = fuzz::Scratch::get().root() / "block.ecg";
    fuzz::writeFile(block, recording.substr(0, kEcgHeaderBytes + 3 * Signal::kBlockSize));
    return std::make_unique<Signal>(block, 3, 250, static_cast<int>(kEcgHeaderBytes), Signal::kOpenExisting);
}

void beatAndClassSeeds(signal::TSignal& recording, const fs::path& reference) {
    const fs::path folder = fuzz::Scratch::get().dataFolder();
    const std::vector<ReferenceBeat> reference16s = referenceBeats(reference, 16.0);
    const auto fill = [&](beats::TBeatList& list) {
        double previousS = 0.0;
        for (std::size_t i = 0; i < reference16s.size(); ++i) {
            beats::TBeat beat(static_cast<std::int32_t>(i), &recording);
            beat.time = reference16s[i].timeS - 0.25;
            beat.duration = 0.6;
            beat.setValue(beats::TBeat::RR, reference16s[i].timeS - previousS);
            beat.setValue(beats::TBeat::AverageRR, 0.8);
            beat.setValue(beats::TBeat::HeartRate, 75.0);
            for (int c = 0; c < recording.getChannelCount(); ++c) {
                beat.setMeasure(c, beats::TBeat::Fiducial, reference16s[i].timeS);
                beat.setMeasure(c, beats::TBeat::QrsDuration, reference16s[i].code == 'V' ? 0.14 : 0.09);
                beat.setMeasure(c, beats::TBeat::QrsPolarity, 1.0);
            }
            previousS = reference16s[i].timeS;
            list.addBeat(beat);
        }
    };

    beats::TRawFileBeatList list(&recording, folder / "current.beats", beats::CreateNew);
    fill(list);
    list.flush();
    seedFrom("beats_fuzzer", "real-excerpt-current", folder / "current.beats");
    {
        beats::TRawFileBeatListV00 old(&recording, folder / "old.beats", beats::CreateNew);
        fill(old);
        old.flush();
    }
    seedFrom("beats_fuzzer", "real-excerpt-old", folder / "old.beats");

    fuzz::assignBasicLabels();
    {
        beats::TRawFileBeatClassification classes(&recording, &list, folder / "real.class", beats::CreateNew);
        beats::TBeatClass* normal = classes.createNewClass();
        beats::TBeatClass* ventricular = classes.createNewClass();
        ventricular->setLabel(1);
        classes.addSubtypeLabel(1, "Bigeminado");
        beats::TBeatClass* subtype = classes.createNewClass();
        subtype->setLabel(1, "Bigeminado");
        for (std::size_t i = 0; i < reference16s.size(); ++i) {
            (reference16s[i].code == 'V' ? (i % 2 ? ventricular : subtype) : normal)->addBeat(static_cast<std::int32_t>(i));
        }
        classes.save();
    }
    seedFrom("class_fuzzer", "real-excerpt", folder / "real.class");
    {
        // A single class over one channel, with the label word an earlier version wrote.
        signal::TSignal& one = fuzz::recording(1);
        beats::TRawFileBeatList oneList(&one, folder / "one.beats", beats::CreateNew);
        beats::TRawFileBeatClassification classes(&one, &oneList, folder / "one.class", beats::CreateNew);
        classes.createNewClass()->setLabel(0);
        classes.save();
    }
    std::string legacy = fuzz::readFile(folder / "one.class");
    const std::size_t label = legacy.rfind("%N");
    legacy.replace(label, 7, "Normal\0", 7);
    seed("class_fuzzer", "one-channel-legacy-label", legacy);
}

void studyFileSeeds() {
    const fs::path folder = fuzz::Scratch::get().dataFolder();
    {
        study::TRawFileZazudiEventList events(nullptr, folder / "e.events", 1);
        study::TZazudiEvent* patient = events.addEvent();
        patient->time = 3.5;
        patient->setText("Evento del paciente: mareo “fuerte” 5 €");
        study::TZazudiEvent* marked = events.addEvent();
        marked->time = 7.0;
        marked->duration = 12.25;
        marked->inReport = false;
        marked->setText(std::string(300, 'x'));
        events.close();
    }
    seedFrom("events_fuzzer", "two-events", folder / "e.events");
    seed("events_fuzzer", "cut-after-start", fuzz::readFile(folder / "e.events").substr(0, 273 + 8));

    {
        study::TXmlFileZazudiEditedResults results(folder / "r.results", true);
        results.setValue("HEART_RATE/AVG_BPM", 72.5);
        results.setGroupValue("HEART_RATE/AVG_BPM_PER_HOUR", 3, 80.0);
        results.setChannelValue("ST/ST_LEVEL", 1, -0.125);
        results.setChannelGroupValue("ST/ST_LEVEL_PER_HOUR", 2, 23, 1e-7);
        results.save();
    }
    seedFrom("results_fuzzer", "each-key-form", folder / "r.results");

    {
        study::TXmlFileZazudiReportData report(folder / "r.report", true);
        report.setUserData("PATIENT_NAME", "José Müller – “Pepe”");
        report.setUserData("EMPTY", "");
        report.setOption("printFullDisclosure", "1");
        report.setOption("fullDisclosureStartTime", "3600");
        report.save();
    }
    seedFrom("report_fuzzer", "user-data-and-options", folder / "r.report");
    seedFrom("report_defaults_fuzzer", "user-data-and-options", folder / "r.report");
}

void databaseSeeds() {
    const fs::path folder = fuzz::Scratch::get().dataFolder();
    {
        database::StudyData study;
        study.id = 7;
        study.status = database::PROCESSED_STUDY;
        study.studyDateTime = "20240131235959";
        study.ECGSamplingRate = "250";
        study.ECGChannels = "3";
        study.ECGChannelNames = "0=MLII;1=V1;2=MLII-V1;";
        study.ECGChannelGains = "0=4.00;1=4.00;2=4.00;";
        study.PaceMakerFlag = true;
        study.institutionName = "Clínica Ñandú";
        study.conclusion = "Ritmo sinusal. Extrasístoles “aisladas”.";
        database::writeStudyFile(database::studyFilePath(folder, 7, ".study"), study);
        seedFrom("study_fuzzer", "processed", database::studyFilePath(folder, 7, ".study"));

        database::TRawFileZazudiDatabase base;
        base.rebuildStudyIndex();
        database::PatientData patient;
        patient.name = "José";
        patient.surname = "Núñez € “Q”";
        patient.birthDate = "19500101000000";
        base.addPatient(patient);
        base.headings.push_back({"Hospital Central", "Cardiología", "logo.png", "", "1", "Calle 1", "", "true"});
        base.plansTable = {"Plan A", "Plan Ñ"};
        base.doctorsTable = {"Dra. Pérez"};
        base.commentsTable = {"  con blancos  "};
        base.saveHeadings();
        base.saveAuxTables();
        base.copyColorGroup("Dark", "Mío");
        base.saveColorTable();
        base.setDefaultReportOption("printFullDisclosure", "1");
        base.saveDefaultReportOptions();
    }
    for (const char* name : {"STUDIES", "PATIENTS", "HEADINGS", "AUXTABLES", "COLORS", "DefaultReportOptions"}) {
        std::string target = name;
        for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        seedFrom(target + "_fuzzer", "written", folder / name);
    }
    seedFrom("report_defaults_fuzzer", "written", folder / "DefaultReportOptions");
    seed("studies_fuzzer", "unusable-numbers",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><studyTable version=\"1\"><study id=\"x\"/>"
         "<study id=\"-3\"/><study id=\"2147483647\"><status>ACQUIRED_STUDY</status></study></studyTable>\r\n");
    seed("colors_fuzzer", "colour-not-a-number",
         "<?xml version='1.0'?><ecgColorTable><colorGroup name='default' selected='1'>"
         "<colorBase name='Grid' value='blue'/><colorBase name='grid' value='255'/></colorGroup></ecgColorTable>");
}

void registrySeeds() {
    const fs::path file = fuzz::Scratch::get().root() / "registry";
    platform::RegistryStore store(file);
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config", "filter/noise", platform::RegistryValue::string("1"));
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config", "a [b] = \"c\"\\d",
                   platform::RegistryValue::string("línea\nnueva\x01"));
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion", "Dias", platform::RegistryValue::dword(-10));
    platform::RegistryValue binary;
    binary.type = platform::RegistryValue::Type::Binary;
    binary.data = std::string("\0\xff\x7f", 3);
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\fMain", "Placement", binary);
    seedFrom("registry_fuzzer", "written", file);
    seed("registry_fuzzer", "value-before-key", "QUENALT-REGISTRY 1\nV S \"a\" \"b\"\n");
}

// A catalogue in the layout msgfmt writes, without the hash table.
std::string moCatalogue(const std::vector<std::pair<std::string, std::string>>& messages, bool bigEndian) {
    const auto word = [bigEndian](std::string& out, std::uint32_t value) {
        char bytes[4];
        platform::putUInt32(bytes, bigEndian ? __builtin_bswap32(value) : value);
        out.append(bytes, 4);
    };
    const std::uint32_t count = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t textAt = translations + 8 * count;
    std::string head, tables, texts;
    for (const bool translated : {false, true}) {
        for (const auto& [id, text] : messages) {
            const std::string& entry = translated ? text : id;
            word(tables, static_cast<std::uint32_t>(entry.size()));
            word(tables, textAt);
            texts += entry;
            texts += '\0';
            textAt += static_cast<std::uint32_t>(entry.size()) + 1;
        }
    }
    for (const std::uint32_t value : {0x950412DEu, 0u, count, originals, translations, 0u, 0u}) word(head, value);
    return head + tables + texts;
}

void catalogueSeeds() {
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Canal %i", "Channel %i"},
        {"%N", "N"},
        {std::string("evento\0eventos", 14), std::string("event\0events", 12)},
    };
    seed("mo_catalogue_fuzzer", "little-endian", moCatalogue(messages, false));
    seed("mo_catalogue_fuzzer", "big-endian", moCatalogue(messages, true));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder> <card folder> <recording file>\n");
        return 2;
    }
    corpus = argv[1];
    fuzz::Scratch::get().reset();
    cardSeeds(argv[2]);
    const auto recording = ecgSeeds(argv[3]);
    beatAndClassSeeds(*recording, fs::path(argv[2]) / "reference.txt");
    studyFileSeeds();
    databaseSeeds();
    registrySeeds();
    catalogueSeeds();
    return 0;
}
