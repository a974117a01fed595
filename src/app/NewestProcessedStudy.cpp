/*
 * Walks through the database's studies once, keeping the best processed one so far as a pair of
 * date and number.
 */
#include "app/NewestProcessedStudy.h"

#include <string>
#include <tuple>

#include "database/StudyData.h"
#include "database/TZazudiDatabase.h"

namespace zazudi::app {

std::optional<std::int32_t> newestProcessedStudy(database::TZazudiDatabase& database) {
    std::optional<std::int32_t> newest;
    std::string newestDate;
    database::StudyData data;
    for (bool more = database.firstStudy(data); more; more = database.nextStudy(data)) {
        if (data.status != database::PROCESSED_STUDY) {
            continue;
        }
        // "yyyymmddhhnnss": the texts sort as the times they hold.
        const std::string& date = data.studyDateTime.str();
        // The empty case is tested first, so *newest is read only when set. With equal dates, 9
        // beats 7 in whichever order they come.
        if (!newest || std::tie(date, data.id) > std::tie(newestDate, *newest)) {
            newest = data.id;
            newestDate = date;
        }
    }
    return newest;
}

} // namespace zazudi::app
