/*
 * Gives the optional operations of the study database their do-nothing behaviour, so a derived
 * database overrides just those it supports. Two operations are built here on the virtual ones:
 * setInstitution writes through setConfigValue, and selectedColorGroup reads the setting and then
 * the colour table. With the colour defaults left in place the table looks empty, so the selection
 * is null.
 */
#include "database/TZazudiDatabase.h"

#include "database/EcgColorData.h"

namespace zazudi::database {

TZazudiDatabase::~TZazudiDatabase() = default;

std::vector<std::filesystem::path> TZazudiDatabase::rebuildStudyIndex() { return {}; }
void TZazudiDatabase::rebuildPatientIndex() {}
void TZazudiDatabase::resetDefaultReportOptions() {}
void TZazudiDatabase::saveAuxTables() {}
void TZazudiDatabase::saveHeadings() {}

// Copies the texts, so a later change to the heading reaches the settings only through another
// call. An empty field is stored as empty text, for which getConfigValue answers the built-in
// default.
void TZazudiDatabase::setInstitution(const HeadingData& heading) {
    setConfigValue("institution/name", heading.name);
    setConfigValue("institution/department", heading.department);
    setConfigValue("institution/data[0]", heading.data0);
    setConfigValue("institution/data[1]", heading.data1);
    setConfigValue("institution/logo", heading.logo);
    setConfigValue("institution/sign", heading.sign);
    setConfigValue("institution/printSign", heading.printSign);
}
void TZazudiDatabase::setArchiveProgress(ArchiveProgress) {}

void TZazudiDatabase::reserved1() {}
void TZazudiDatabase::reserved2() {}
void TZazudiDatabase::reserved3() {}
void TZazudiDatabase::reserved4() {}
void TZazudiDatabase::reserved5() {}
void TZazudiDatabase::reserved6() {}

const EcgColorData* TZazudiDatabase::getColorGroup(std::string_view) { return nullptr; }
// True here is no proof that a group was copied.
bool TZazudiDatabase::copyColorGroup(std::string_view, std::string_view) { return true; }
bool TZazudiDatabase::deleteColorGroup(std::string_view) { return true; }
void TZazudiDatabase::saveColorTable() {}
std::optional<std::string> TZazudiDatabase::firstColorGroupName() { return std::nullopt; }
std::optional<std::string> TZazudiDatabase::nextColorGroupName() { return std::nullopt; }
bool TZazudiDatabase::setColorGroupValue(std::string_view, ColorKind, std::size_t, std::string_view) { return false; }
bool TZazudiDatabase::renameColorGroup(std::string_view, std::string_view) { return false; }

const EcgColorData* TZazudiDatabase::selectedColorGroup() {
    if (const EcgColorData* named = getColorGroup(getConfigValue("colorGroup/name"))) return named;
    // Restarts the name walk, so call this outside a firstColorGroupName/nextColorGroupName loop.
    const std::optional<std::string> first = firstColorGroupName();
    return first ? getColorGroup(*first) : nullptr;
}

} // namespace zazudi::database
