#include "database/TZazudiDatabase.h"

namespace zazudi::database {

TZazudiDatabase::~TZazudiDatabase() = default;

void TZazudiDatabase::rebuildStudyIndex() {}
void TZazudiDatabase::rebuildPatientIndex() {}
void TZazudiDatabase::resetDefaultReportOptions() {}
void TZazudiDatabase::saveAuxTables() {}
void TZazudiDatabase::saveHeadings() {}
void TZazudiDatabase::setArchiveProgress(ArchiveProgress) {}

void TZazudiDatabase::reserved1() {}
void TZazudiDatabase::reserved2() {}
void TZazudiDatabase::reserved3() {}
void TZazudiDatabase::reserved4() {}
void TZazudiDatabase::reserved5() {}
void TZazudiDatabase::reserved6() {}

const EcgColorData* TZazudiDatabase::getColorGroup(std::string_view) { return nullptr; }
bool TZazudiDatabase::copyColorGroup(std::string_view, std::string_view) { return true; }
bool TZazudiDatabase::deleteColorGroup(std::string_view) { return true; }
void TZazudiDatabase::saveColorTable() {}

} // namespace zazudi::database
