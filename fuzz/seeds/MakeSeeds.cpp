// Writes the seed corpora of the fuzz targets: the files of a real record processed by the
// product (a card excerpt through zazudi-process), files its writers make, and a few hand-made
// cases the writers never produce.
//
//   make_seeds <corpus folder> <card folder> <processed data folder>
//
// The card folder is what the shared wfdb2card.py makes of one record ("--out" with "--events"); the
// processed data folder is where zazudi-process put the study made from an excerpt of that card.
// fuzz/README.md gives the commands.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "FuzzStudy.h"
#include "FuzzSupport.h"
#include "beats/FileMode.h"
#include "beats/TBeat.h"
#include "beats/TBeatClass.h"
#include "beats/TRawFileBeatClassification.h"
#include "beats/TRawFileBeatList.h"
#include "beats/TRawFileBeatListV00.h"
#include "database/IndexFormats.h"
#include "database/PhraseLibrary.h"
#include "database/RecordIndex.h"
#include "database/StudyArchive.h"
#include "database/StudyFiles.h"
#include "database/StudyRecordXml.h"
#include "database/TRawFileZazudiDatabase.h"
#include "platform/Cp1252Xml.h"
#include "platform/LittleEndian.h"
#include "platform/Registry.h"
#include "platform/RtfWriter.h"
#include "signal/TSignal.h"
#include "study/TRawFileZazudiEventList.h"
#include "study/TXmlFileZazudiEditedResults.h"
#include "study/TXmlFileZazudiReportData.h"

using namespace zazudi;
namespace fs = std::filesystem;

namespace {

// Samples start at this offset in the card file, one byte per channel, so the 500 frames kept of
// three channels take 1500 bytes and a full excerpt ends at 5632 + 1500 = 7132.
constexpr std::size_t kCardDataOffset = 5632;
constexpr std::size_t kEcgHeaderBytes = 4096;
constexpr std::size_t kFramesKept = 500;  // two seconds of three channels at 250 Hz

// Set by main before the first seed is written; seeds go into folders below it, one per fuzz
// target.
fs::path corpus;

// Missing target folders are made by writeFile, which also truncates, so a later seed with the
// same target and name replaces the earlier one and a second run refreshes the corpus in place.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fuzz::writeFile(corpus / target / name, bytes);
}

// Makes the product write a file below the scratch data folder, then keeps its bytes as a seed.
void seedFrom(const std::string& target, const std::string& name, const fs::path& written) {
    // The bytes are copied at once, so the writer must have finished the file by now, and a later
    // Scratch::reset may remove it.
    seed(target, name, fuzz::readFile(written));
}

void cardSeeds(const fs::path& cardFolder) {
    const std::string card = fuzz::readFile(cardFolder / "ZAZUDI.ECG");
    const std::string excerpt = card.substr(0, kCardDataOffset + 3 * kFramesKept);
    seed("card_fuzzer", "real-excerpt", excerpt);
    // This seed and the next lie on either side of a boundary: 5632 bytes hold everything before
    // the samples, 5631 do not.
    seed("card_fuzzer", "no-frames", excerpt.substr(0, kCardDataOffset));
    seed("card_fuzzer", "one-byte-short", excerpt.substr(0, kCardDataOffset - 1));
    std::string marks = excerpt;
    // A low-battery mark, then the stop of a recording whose battery ran out.
    platform::putUInt32(marks.data() + 512 + 4 * 2, 0x80000000u | 300);
    // The words from byte 512 on take four bytes each, so word 3 is at 524. The top bits carry the
    // kind of mark and the low bits its number, here 450.
    platform::putUInt32(marks.data() + 512 + 4 * 3, 0xC0000000u | 450);
    seed("card_fuzzer", "battery-marks", marks);
    std::string odd = excerpt;
    // Both replacements put in as many bytes as they take out, so whatever follows keeps its
    // offset. The explicit length is needed because the literal would otherwise end at its first
    // zero byte.
    odd.replace(4, 6, "abc\0\0\0", 6);   // a rate that is not a number
    odd.replace(26, 4, "\x80\xff-1", 4);  // a gain that is not above 0
    seed("card_fuzzer", "odd-fields", odd);
}

// The study the product processed: its recording (header and two seconds), beats in both formats,
// a few of its classes, its report data, results, study file and indexes.
void processedSeeds(const fs::path& processed) {
    // Reads from the processed folder only; whatever has to be opened for editing is first copied
    // to the scratch folder, so the input stays as it was.
    const auto file = [&](const char* name) { return fuzz::readFile(processed / name); };
    const std::string recording = file("00000001.ecg");
    seed("ecg_fuzzer", "processed", recording.substr(0, kEcgHeaderBytes + 3 * kFramesKept));
    // The header text stops just before its <ecg> element and is padded with zeros to 4096 bytes,
    // so that the samples still start where they belong. The 30 bytes added after it are ten
    // frames of three channels.
    std::string cut = recording.substr(0, recording.find("<ecg>"));
    cut.resize(kEcgHeaderBytes, '\0');
    seed("ecg_fuzzer", "header-cut-short", cut + recording.substr(kEcgHeaderBytes, 30));
    seed("beats_fuzzer", "processed", file("00000001.beats"));
    seed("study_fuzzer", "processed", file("00000001.study"));
    seed("results_fuzzer", "processed", file("00000001.results"));
    seed("report_fuzzer", "processed", file("00000001.report"));
    seed("studies_fuzzer", "processed", file("STUDIES"));
    seed("patients_fuzzer", "processed", file("PATIENTS"));

    const fs::path folder = fuzz::Scratch::get().dataFolder();
    // A shared blank recording stands behind the beats and classes; it needs the same three
    // channels as the processed study. Its file is in the scratch root, not in the data folder, so
    // a reset leaves it alone.
    signal::TSignal& recording3 = fuzz::recording(3);
    fuzz::writeFile(folder / "current.beats", file("00000001.beats"));
    beats::TRawFileBeatList list(&recording3, folder / "current.beats", beats::OpenExisting);
    {
        // The inner block ends the old-format list, after its flush, before seedFrom reads the
        // file.
        beats::TRawFileBeatListV00 old(&recording3, folder / "old.beats", beats::CreateNew);
        beats::TBeat beat;
        // Ends at the first index getBeat refuses; the beats are read one by one through the same
        // object and appended in order.
        for (std::int32_t i = 0; list.getBeat(i, beat); ++i) old.addBeat(beat);
        old.flush();
    }
    seedFrom("beats_fuzzer", "processed-old-format", folder / "old.beats");

    // Two of the classes: the whole file holds one template per class and channel.
    fuzz::assignBasicLabels();
    fuzz::writeFile(folder / "real.class", file("00000001.class"));
    {
        beats::TRawFileBeatClassification classes(&recording3, &list, folder / "real.class", beats::OpenExisting);
        std::vector<std::int32_t> ids;
        // The ids are collected before anything is deleted, because getFirstClass and getNextClass
        // walk with a position kept inside the classification, which a deletion could disturb.
        for (beats::TBeatClass* c = classes.getFirstClass(); c; c = classes.getNextClass()) ids.push_back(c->getId());
        // Starts at 2 to keep the first two classes: of five ids, those at 2, 3 and 4 go. With two
        // or fewer nothing is deleted.
        for (std::size_t i = 2; i < ids.size(); ++i) classes.deleteClass(ids[i]);
        classes.save();
    }
    seedFrom("class_fuzzer", "processed-two-classes", folder / "real.class");
    {
        // A single class over one channel, with the label word an earlier version wrote.
        signal::TSignal& one = fuzz::recording(1);
        beats::TRawFileBeatList oneList(&one, folder / "one.beats", beats::CreateNew);
        beats::TRawFileBeatClassification classes(&one, &oneList, folder / "one.class", beats::CreateNew);
        classes.createNewClass()->setLabel(0);
        classes.save();
    }
    std::string legacy = fuzz::readFile(folder / "one.class");
    // Seven bytes take the place of seven, the last being the zero after "Normal", so the file
    // keeps its length. The last "%N" is the one replaced; if there were none, rfind would give
    // npos and replace would throw std::out_of_range.
    legacy.replace(legacy.rfind("%N"), 7, "Normal\0", 7);
    seed("class_fuzzer", "one-channel-legacy-label", legacy);
}

// Two studies made as the product makes them, archived together and alone, with archives the
// product never writes; and each file of one of them for the target that opens it.
void wholeStudySeeds() {
    fuzz::Scratch& scratch = fuzz::Scratch::get();
    // The two studies are numbered 1 and 2 only in an empty data folder, and the ids below count
    // on that. The archives go to the scratch root, which reset does not empty.
    scratch.reset();
    const fs::path folder = scratch.dataFolder();
    {
        database::TRawFileZazudiDatabase database;
        fuzz::makeStudy(database);
        fuzz::makeStudy(database);
        database.archiveStudies({1}, scratch.root() / "one.zip");
        database.archiveStudies({1, 2}, scratch.root() / "two.zip");
    }
    seedFrom("archive_fuzzer", "one-study", scratch.root() / "one.zip");
    seedFrom("archive_fuzzer", "two-studies", scratch.root() / "two.zip");
    // Pairs the bare file name, used inside the archive, with the path its bytes are read from.
    // The seeds below call the archive writer directly to combine entries and study lists that
    // archiveStudies would not.
    const auto entry = [&](std::int32_t id, const char* extension) {
        const fs::path path = database::studyFilePath(folder, id, extension);
        return database::ArchiveEntry{path.filename().string(), path};
    };
    // The first entry's name climbs out of the folder while its bytes are those of an ordinary
    // study file, so only the name is out of place.
    database::writeStudyArchive(scratch.root() / "escape.zip",
                                {{"../00000001.study", folder / "00000001.study"}, entry(1, ".ecg")}, {1}, nullptr);
    seedFrom("archive_fuzzer", "entry-outside-the-folder", scratch.root() / "escape.zip");
    // The list names studies 1 and 3, but the archive holds a single file of study 1 and nothing
    // of study 3.
    database::writeStudyArchive(scratch.root() / "missing.zip", {entry(1, ".study")}, {1, 3}, nullptr);
    seedFrom("archive_fuzzer", "listed-study-missing", scratch.root() / "missing.zip");
    std::vector<database::ArchiveEntry> firstStudy;
    for (const char* extension : {".study", ".ecg", ".beats", ".class", ".events", ".report", ".results"}) {
        firstStudy.push_back(entry(1, extension));
    }
    // All seven files of study 1 are there once; only the list repeats its number.
    database::writeStudyArchive(scratch.root() / "twice.zip", firstStudy, {1, 1}, nullptr);
    seedFrom("archive_fuzzer", "study-listed-twice", scratch.root() / "twice.zip");

    // The order matters: each seed begins with one byte holding the index of its extension here,
    // from 0 for .ecg to 5 for .results, followed by the file's bytes. Reordering the array
    // changes what that byte says.
    const char* const extensions[] = {".ecg", ".beats", ".class", ".events", ".report", ".results"};
    for (std::size_t i = 0; i < std::size(extensions); ++i) {
        std::string bytes = fuzz::readFile(database::studyFilePath(folder, 1, extensions[i]));
        // Only the recording is shortened, from a full block of 4096 frames to 500, which gives
        // 4096 + 1500 = 5596 bytes.
        if (i == 0) bytes.resize(kEcgHeaderBytes + 3 * kFramesKept);
        seed("open_study_fuzzer", std::string("study") + extensions[i], std::string(1, static_cast<char>(i)) + bytes);
    }
    // Leaves an empty data folder for the functions that follow, so that the index rebuilt in
    // databaseSeeds does not pick up studies 1 and 2.
    scratch.reset();
}

void studyFileSeeds() {
    const fs::path folder = fuzz::Scratch::get().dataFolder();
    {
        study::TRawFileZazudiEventList events(nullptr, folder / "e.events", 1);
        study::TZazudiEvent* patient = events.addEvent();
        patient->time = 3.5;
        // The curly quotes and the euro sign exist in Windows-1252 but not in ISO-8859-1, so they
        // show up a mix-up of the two.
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
        // One value for each way of addressing a result: by name alone, by group, by channel, and
        // by both. The last, 1e-7, is small enough that usual number formatting writes it with an
        // exponent.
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
        // An empty value, which a reader has to tell from a key that is absent.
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
        // The study file is written straight to the data folder, before the database object
        // exists; rebuildStudyIndex then has a study to list although none was created through the
        // database.
        database::writeStudyFile(database::studyFilePath(folder, 7, ".study"), study);
        seedFrom("study_fuzzer", "processed", database::studyFilePath(folder, 7, ".study"));

        database::TRawFileZazudiDatabase base;
        base.rebuildStudyIndex();
        database::PatientData patient;
        patient.name = "José";
        patient.surname = "Núñez € “Q”";
        patient.birthDate = "19500101000000";
        base.addPatient(patient);
        // The tables are filled directly as members and reach the disk only with the save calls
        // below, which must come before the block ends and the files are read.
        base.headings.push_back({"Hospital Central", "Cardiología", "logo.png", "", "1", "Calle 1", "", "true"});
        base.plansTable = {"Plan A", "Plan Ñ"};
        base.doctorsTable = {"Dra. Pérez"};
        // The leading and trailing blanks are part of the text, to see whether they survive
        // writing and reading.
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
        // Gives the target's name, as STUDIES becomes studies_fuzzer. The cast to unsigned char is
        // needed because std::tolower is undefined for negative values other than EOF.
        for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        seedFrom(target + "_fuzzer", "written", folder / name);
    }
    seedFrom("report_defaults_fuzzer", "written", folder / "DefaultReportOptions");
    // Three ids that cannot serve as they are: one is no number, one is negative, and 2147483647
    // is the largest 32-bit signed value, after which no next number fits.
    seed("studies_fuzzer", "unusable-numbers",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><studyTable version=\"1\"><study id=\"x\"/>"
         "<study id=\"-3\"/><study id=\"2147483647\"><status>ACQUIRED_STUDY</status></study></studyTable>\r\n");
    // Beside the value that is no number, the two colour names differ only in case, so a reader
    // has to settle whether they are the same colour.
    seed("colors_fuzzer", "colour-not-a-number",
         "<?xml version='1.0'?><ecgColorTable><colorGroup name='default' selected='1'>"
         "<colorBase name='Grid' value='blue'/><colorBase name='grid' value='255'/></colorGroup></ecgColorTable>");
}

void registrySeeds() {
    const fs::path file = fuzz::Scratch::get().root() / "registry";
    platform::RegistryStore store(file);
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config", "filter/noise", platform::RegistryValue::string("1"));
    // The name holds brackets, an equals sign, quotes and a backslash, and the value a line break
    // and a control character: whatever could be taken for the syntax of a line-based file.
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\DB\\Config", "a [b] = \"c\"\\d",
                   platform::RegistryValue::string("línea\nnueva\x01"));
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\TrazaAplicacion", "Dias", platform::RegistryValue::dword(-10));
    platform::RegistryValue binary;
    binary.type = platform::RegistryValue::Type::Binary;
    // The length is given because the data starts with a zero byte, at which the literal would
    // otherwise end.
    binary.data = std::string("\0\xff\x7f", 3);
    store.setValue("Software\\Tobris\\Quenalt Zazudi 3\\fMain", "Placement", binary);
    // The store is still alive here, so this relies on setValue having already put each value in
    // the file.
    seedFrom("registry_fuzzer", "written", file);
    seed("registry_fuzzer", "value-before-key", "QUENALT-REGISTRY 1\nV S \"a\" \"b\"\n");
    // One level deeper than the store takes: refused, and kept aside.
    std::string deep = "a";
    // Each turn adds one level, and the name starts with one already, so the key has kMaxDepth + 1
    // levels. The literal yields two backslashes, the escaped form of one in the file.
    for (std::size_t level = 1; level <= platform::RegistryStore::kMaxDepth; ++level) deep += "\\\\a";
    seed("registry_fuzzer", "key-one-level-too-deep", "QUENALT-REGISTRY 1\nK \"" + deep + "\"\n");
}

void phraseSeeds() {
    const fs::path folder = fuzz::Scratch::get().root() / "phrases";
    fs::create_directories(folder);
    database::PhraseLibrary library(folder, "ES");
    // The ampersand and angle brackets have to be escaped in the XML and come back unchanged.
    database::PhraseNode& group = library.addGroup("Ritmo & <conducción>");
    database::PhraseNode& phrase = library.addPhrase(group, "Sinusal");
    // The quotes and the euro sign are single raw Windows-1252 bytes inside the RTF, not RTF
    // escapes, and the line break is part of the phrase.
    library.setPhrase(phrase, std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Ritmo \x93sinusal\x94 \x80\r\n\\par}"));
    // A phrase placed below another phrase, which makes a third level; the group added next stays
    // empty.
    library.setPhrase(library.addPhrase(phrase, "nivel 3"), std::string("{\\rtf1 tres}"));
    library.addGroup("Vacío");
    library.save();
    seedFrom("phrases_fuzzer", "written", folder / "SENTENCES.ES");
    // Items inside an unknown element, a comment between elements, a phrase that has a child, an
    // index with a leading zero and one that is only partly a number.
    seed("phrases_fuzzer", "foreign-elements-and-bad-index",
         "<?xml version='1.0'?><sentences><!-- c --><x><item label='a' imageIndex='0'/></x>"
         "<item label='g' imageIndex='0' phrase='p'><item label='f' imageIndex='07'/></item>"
         "<item label='h' imageIndex='2x'/></sentences>");
}

// A catalogue in the layout msgfmt writes, without the hash table.
std::string moCatalogue(const std::vector<std::pair<std::string, std::string>>& messages, bool bigEndian) {
    const auto word = [bigEndian](std::string& out, std::uint32_t value) {
        char bytes[4];
        // putUInt32 writes the low byte first, so swapping the value beforehand gives big-endian
        // output.
        platform::putUInt32(bytes, bigEndian ? __builtin_bswap32(value) : value);
        out.append(bytes, 4);
    };
    const std::uint32_t count = static_cast<std::uint32_t>(messages.size());
    // The header is seven words of four bytes. Two tables follow with eight bytes per message,
    // then the texts: for four messages the tables start at 28 and 60 and the texts at 92.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::uint32_t textAt = translations + 8 * count;
    std::string head, tables, texts;
    // All originals come first, then all translations, so one running offset serves both tables.
    // The stored length leaves out the closing zero, but the offset counts it: an empty text at 92
    // puts the next at 93, and its eight characters put the third at 102.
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
    // The first word is the magic number of MO files; read in the wrong byte order it comes out
    // swapped, which is how a reader learns the order. The two closing zeros say that there is no
    // hash table.
    for (const std::uint32_t value : {0x950412DEu, 0u, count, originals, translations, 0u, 0u}) word(head, value);
    return head + tables + texts;
}

void catalogueSeeds() {
    // The entry with the empty id carries the catalogue's header with its charset. In the last one
    // a zero byte parts singular from plural, so the lengths are given: 6 + 1 + 7 = 14 and 5 + 1 +
    // 6 = 12.
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Canal %i", "Channel %i"},
        {"%N", "N"},
        {std::string("evento\0eventos", 14), std::string("event\0events", 12)},
    };
    seed("mo_catalogue_fuzzer", "little-endian", moCatalogue(messages, false));
    seed("mo_catalogue_fuzzer", "big-endian", moCatalogue(messages, true));
}

// Rich text as the editor writes it: a formatted paragraph, a bullet and a table; and as the
// Windows editor wrote it, with its generator and bullet groups.
void richTextSeeds() {
    using namespace platform;
    RtfCharFormat bold{"Times New Roman", 28, true, false, false, 0xC00000};
    RtfCharFormat plain{"Arial", 20, false, false, false, std::nullopt};
    RtfParagraph title{{{"Conclusi\xC3\xB3n \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D", bold}}, bold, RtfAlignment::Center, false};
    // The tab and the line break are inside one run of text, so the writer has to express them
    // without ending the paragraph.
    RtfParagraph bullet{{{"Extras\xC3\xADstoles\tpocas\nl\xC3\xADnea", plain}}, plain, RtfAlignment::Left, true};
    RtfTableCell cell{{RtfParagraph{{{"celda", plain}}, plain, RtfAlignment::Right, false}}, 2000};
    RtfTable table{{RtfTableRow{{cell, cell}}}};
    seed("rtf_fuzzer", "written", writeRtf(RtfDocument{{title, bullet, table}}));
    seed("rtf_fuzzer", "windows-editor",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 Informe\\b0\\fs20\\par\r\n"
         "{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-720\\li720\\cf1 "
         "Extras\\'edstoles \\u8364?{\\pict\\bin4 {}{}}\\par\r\n}\r\n");
    // No RTF header at all, only text.
    seed("rtf_fuzzer", "plain-text", "Ritmo sinusal\r\nSin pausas");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_seeds <corpus folder> <card folder> <processed data folder>\n");
        return 2;
    }
    corpus = argv[1];
    // The first call of get also makes the scratch folders and points the product at them, so it
    // has to come before any function that uses the product's data folder.
    fuzz::Scratch::get().reset();
    cardSeeds(argv[2]);
    processedSeeds(argv[3]);
    wholeStudySeeds();
    studyFileSeeds();
    databaseSeeds();
    phraseSeeds();
    registrySeeds();
    catalogueSeeds();
    richTextSeeds();
    return 0;
}
