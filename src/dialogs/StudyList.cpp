#include "dialogs/StudyList.h"

#include <algorithm>

#include "components/Translate.h"
#include "database/TZazudiDatabase.h"
#include "platform/FormatDateTime.h"
#include "platform/TDateTime.h"

namespace zazudi::dialogs {

namespace {

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QString stateText(std::int32_t status) {
    switch (status) {
    case database::ACQUIRED_STUDY:
        return _("Adquirido");
    case database::PROCESSED_STUDY:
        return _("Procesado");
    // Opening either asks what to do: process what was copied or delete, reprocess or delete.
    case database::NEW_STUDY:
        return _("Incompleto");
    case database::DAMAGED_STUDY:
        return _("Dañado");
    default:
        return {};
    }
}

StudyRow rowOf(const database::StudyData& study, database::TZazudiDatabase& database) {
    StudyRow row;
    row.id = study.id;
    database::PatientData patient;
    row.patientFound = database.findPatient(study.patientId, patient);
    row.surname = row.patientFound ? text(patient.surname) : QStringLiteral("--");
    row.name = row.patientFound ? text(patient.name) : QStringLiteral("--");
    row.surnameKey = StudyList::searchKey(row.surname);
    row.nameKey = StudyList::searchKey(row.name);
    // The unset "00000000000000" reads as the date 0, which no study was made on: shown empty and
    // sorted with the unreadable ones.
    const std::optional<double> date = platform::parseStudyDate(study.studyDateTime.str());
    if (date && *date != 0.0) {
        row.date = QString::fromStdString(platform::formatDateTime("ddddd t", *date));
        row.dateKey = study.studyDateTime.str();
    }
    row.state = stateText(study.status);
    return row;
}

int sign(int value) { return (value > 0) - (value < 0); }

} // namespace

QString StudyList::searchKey(const QString& text) {
    // Accents are dropped after the decomposition, so that "garcia" finds "García" and "Álvarez"
    // sorts among the A's instead of after the Z.
    const QString decomposed = text.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) key += c;
    }
    return key;
}

void StudyList::fill(database::TZazudiDatabase& database) {
    all_.clear();
    database::StudyData study;
    for (bool more = database.firstStudy(study); more; more = database.nextStudy(study)) {
        all_.push_back(rowOf(study, database));
    }
    refilter();
}

void StudyList::clear() {
    all_.clear();
    visible_.clear();
}

void StudyList::setFilter(const QString& filter) {
    filter_ = searchKey(filter);
    refilter();
}

int StudyList::indexOf(std::int32_t studyId) const {
    const auto found = std::find_if(visible_.begin(), visible_.end(), [&](const StudyRow& row) { return row.id == studyId; });
    return found == visible_.end() ? -1 : static_cast<int>(found - visible_.begin());
}

void StudyList::clickColumn(int column) {
    if (column < 0 || column >= StudyColumnCount) return;
    if (column == sortColumn_) {
        sortDirection_ = -sortDirection_;
    } else {
        sortColumn_ = column;
    }
    refilter();
}

bool StudyList::lowestFirst() const noexcept {
    // The direction +1 lists numbers and dates from the highest, texts from A.
    const bool fromHighest = sortColumn_ == ColumnNumber || sortColumn_ == ColumnDate;
    return (sortDirection_ > 0) != fromHighest;
}

void StudyList::resetSort() {
    sortColumn_ = ColumnNumber;
    sortDirection_ = 1;
    refilter();
}

int StudyList::compare(const StudyRow& a, const StudyRow& b, int column, int direction) {
    int result = 0;
    switch (column) {
    case ColumnSurname:
        result = a.surnameKey.compare(b.surnameKey);
        break;
    case ColumnName:
        result = a.nameKey.compare(b.nameKey);
        break;
    case ColumnDate:
        // The stored texts have fixed width and order as their dates; the latest comes first.
        result = b.dateKey.compare(a.dateKey);
        break;
    case ColumnState:
        result = a.state.compare(b.state, Qt::CaseInsensitive);
        break;
    default:
        break;
    }
    if (result == 0) result = (b.id > a.id) - (b.id < a.id);
    return sign(result) * direction;
}

void StudyList::refilter() {
    visible_.clear();
    for (const StudyRow& row : all_) {
        if (filter_.isEmpty() ||
            (row.patientFound && (row.surnameKey.contains(filter_) || row.nameKey.contains(filter_)))) {
            visible_.push_back(row);
        }
    }
    std::sort(visible_.begin(), visible_.end(), [this](const StudyRow& a, const StudyRow& b) {
        return compare(a, b, sortColumn_, sortDirection_) < 0;
    });
}

} // namespace zazudi::dialogs
