#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseTestSupport.h"
#include "beats/BasicTypeLabels.h"
#include "database/TRawFileZazudiDatabase.h"
#include "dialogs/StudyList.h"

// A study database in a private data folder holding the studies a test lists.
namespace zazudi::test {

struct StoredStudy {
    std::string surname;  // with the name, the patient's record; none when the patient is missing
    std::string name;
    std::string studyDateTime = "20240301101500";
    std::int32_t status = database::PROCESSED_STUDY;
    bool withPatient = true;
};

class StoredStudies {
public:
    explicit StoredStudies(const std::vector<StoredStudy>& studies);
    ~StoredStudies();
    StoredStudies(const StoredStudies&) = delete;
    StoredStudies& operator=(const StoredStudies&) = delete;

    database::TRawFileZazudiDatabase& database() { return *database_; }
    // Stores one more study (numbered one above the others) and returns its number.
    std::int32_t add(const StoredStudy& study);
    // The numbers of the studies the study index holds, in index order.
    std::vector<std::int32_t> storedIds();

private:
    // A study's classes are made with the beat type labels, as start-up installs them.
    beats::BasicTypeLabels previousLabels_;
    DatabaseFolder folder_;
    std::unique_ptr<database::TRawFileZazudiDatabase> database_;
};

// The numbers of the rows the list shows, in their order.
std::vector<std::int32_t> listedIds(const dialogs::StudyList& list);

} // namespace zazudi::test
