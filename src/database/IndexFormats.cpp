/*
 * Describes the study and patient indexes as two constant tables of names, functions, messages and
 * limits, so that code such as IndexFold can handle both record types through one template.
 */
#include "database/IndexFormats.h"

#include "database/PatientRecordXml.h"
#include "database/StudyRecordXml.h"

namespace zazudi::database {

// Designated initializers must keep the order in which IndexFormat declares its members. A fold
// writes rootName into the file, so files already on disk keep the old name if it is changed here.
const IndexFormat<StudyData> kStudyIndexFormat = {
    .fileName = "STUDIES",
    .rootName = "studyTable",
    .recordName = "study",
    .read = readStudyData,
    .readScanned = readScannedStudy,
    .write = formatStudyRecord,
    .sourceExtension = ".study",
    .readSource = readStudyFile,
    .damagedLogLine = "Error al cargar STUDIES. Se reconstruye a partir de los archivos de estudio.",
    .damagedMessage = "El índice de estudios estaba dañado y se reconstruyó a partir de los archivos de estudio.",
    .oneRecordPerId = true,
    .largestRecordBytes = kLargestStudyRecordBytes,
};

// Unlike studies, records with equal numbers are legitimate here.
const IndexFormat<PatientData> kPatientIndexFormat = {
    .fileName = "PATIENTS",
    .rootName = "patientTable",
    .recordName = "patient",
    .read = readPatientData,
    .readScanned = readScannedPatient,
    .write = formatPatientRecord,
    .sourceExtension = ".ecg",
    .readSource = readEcgHeaderPatient,
    .damagedLogLine = "Error al cargar PATIENTS. Se reconstruye a partir de los registros ECG.",
    .damagedMessage = "El índice de pacientes estaba dañado y se reconstruyó a partir de los registros ECG.",
    // In files of earlier versions, patients added before a study was made share the number that
    // study took; all of them are kept.
    .oneRecordPerId = false,
    .largestRecordBytes = kLargestPatientRecordBytes,
};

} // namespace zazudi::database
