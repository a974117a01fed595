#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "signal/TSignal.h"
#include "study/SetAsideFile.h"
#include "study/TZazudiEditedResults.h"
#include "study/TZazudiEventList.h"
#include "study/TZazudiReportData.h"

// Opening the three small files of a stored study, which the study can be opened without: what
// they hold is either rebuilt by the analyses or the physician's own, and losing the study's view
// over one of them is worse than opening with that file made anew, as long as the damaged file is
// kept and the user told. A file that cannot be read for another reason than its content (no
// right to read it) still fails the opening with the file layer's error.
//
// Each file made anew is noted in setAside and logged; the damaged one is renamed beside it
// (keepDamagedFileAside), never deleted. Only the file in question is written.
namespace zazudi::database {

// The events. A missing file is made anew and empty. A damaged one (cut short, or holding records
// no writer makes) is kept aside and the file written again with the events read whole before the
// damage.
std::unique_ptr<study::TZazudiEventList> openEventListOrRebuild(signal::TSignal& signal,
                                                                const std::filesystem::path& eventsFile,
                                                                std::vector<study::SetAsideFile>& setAside);

// The report data. A missing file stays the designed road (the report answers from the default
// options until its first save); one that is not well-formed XML is kept aside and made anew as a
// new study's is, from the default options.
std::unique_ptr<study::TZazudiReportData> openReportDataOrRebuild(const std::filesystem::path& reportFile,
                                                                  const study::TZazudiReportData& defaultOptions,
                                                                  std::vector<study::SetAsideFile>& setAside);

// The physician's overrides of hourly results. A missing file is an empty store, as it always was;
// one that is not well-formed XML is kept aside and made anew empty, so that the tables and the
// report show the values the analyses compute.
std::unique_ptr<study::TZazudiEditedResults> openEditedResultsOrRebuild(const std::filesystem::path& resultsFile,
                                                                        std::vector<study::SetAsideFile>& setAside);

// What the user is told of the files made anew, in their language: per file which one it was, what
// the study opened with in its place and where the damaged one was kept; a blank line between
// files. Empty for no file.
std::string setAsideFilesMessage(const std::vector<study::SetAsideFile>& setAside);

// What the user is told of a file the study could not be opened without: which file, in their
// language (after "Error al abrir estudio: ").
std::string unreadableStudyFileMessage(const std::filesystem::path& file);

} // namespace zazudi::database
