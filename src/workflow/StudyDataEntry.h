#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/StudyDataExchange.h"
#include "workflow/TypedDate.h"

namespace zazudi::database {
class TZazudiDatabase;
}

namespace zazudi::workflow {

// The study data dialog's controls as texts (UTF-8). Memos hold their line breaks as the records
// store them, "\r\n". The pickers' dates are days since 1899-12-30.
struct StudyDataFields {
    std::string surname;
    std::string name;
    std::string patientAge;
    std::string gender;  // the text of the chosen entry; empty: none chosen
    std::string patientWeight;
    std::string patientHeight;
    std::string personID;
    std::string hospitalID;
    std::string socialSecurity;
    std::string phoneNumber;
    std::string address;
    std::string city;
    std::string state;
    std::string paceMakerModel;
    std::string institutionName;
    std::string doctorName;
    std::string referringDoctorName;
    // The texts of the combo boxes above the three memos.
    std::string indicationPick;
    std::string treatmentPick;
    std::string commentsPick;
    std::string indication;
    std::string treatment;
    std::string comments;
    // The birth date as the field shows it; empty while the birth date is unknown.
    std::string birthDate;
    // Why the birth date typed was refused, shown beside the field; empty while it is accepted.
    std::string birthDateMessage;
    double recordingDate = 0.0;  // the date picker: a whole day
    double recordingTime = 0.0;  // the time picker: the time of day, a fraction of a day
    std::string recordingLabel;  // empty while the recording start is unset
    std::string recordingSource;
    std::string recordingLength;
    std::string recordingBattery;
};

// The six pick lists, in the order of the list-edit buttons' tags.
enum class PickList { Plans, Doctors, Refers, Indications, Treatments, Comments };
// The three memos that take pick-list entries.
enum class Memo { Indication, Treatment, Comments };

// The rules of the study data dialog: what a showing puts in the controls, what leaving a field
// recomputes, and what OK writes into the exchange's records. The dialog copies its controls into
// `fields` before each operation and back after it.
class StudyDataEntry {
public:
    StudyDataEntry(database::TZazudiDatabase& database, StudyDataExchange& exchange);

    StudyDataFields fields;

    // The showing: every field from the exchange (and, for a stored study, from its patient record).
    void show();
    // The new-study mode's age follows every change of the birth date once the showing is done.
    bool ageFollowsBirthDate() const { return ageFollowsBirthDate_; }

    // Whole years from the birth date to the recording date (the date picker's), one line each for
    // the two dates and the result in the application log.
    int calculateAge(double birthDate) const;
    // The age that the birth date and the recording's date give; nothing while either is unknown
    // (an empty or refused birth date, a recording without a start), so that no age is made up.
    std::optional<int> knownAge() const;
    // The birth date was left: a date is shown in the short date format and gives the age; a text
    // that names no day, or a day after the recording, is kept as typed with the reason beside it.
    void birthDateLeft();
    // The birth date changed while the age follows it: the age, once the text reads as a date.
    void birthDateTyped();
    // The age was left: a typed age that the birth date does not give moves the birth date to
    // 1 January of the year it names. Without a birth date the age stands as typed. An age naming
    // no year before the recording is ignored.
    void ageLeft();
    // The recording pickers changed: the label and the age follow them, and OK writes them.
    void recordingPickersChanged();
    // "Agregar": the memo's combo text as a new memo line, when it is an entry of the pick list.
    void addToMemo(Memo memo);
    // A memo was left: at most two lines.
    void memoLeft(Memo memo);

    // The database's own list; the list editor changes it in place.
    std::vector<std::string>& pickList(PickList list);
    // After the list editor's OK: the lists are saved, and a memo's combo text is emptied.
    void pickListEdited(PickList list);

    // The patient of an earlier study into the patient fields (the records change only on OK).
    // Nothing is copied when the study or its patient is not found; a birth date that does not read
    // leaves birth date and age as they were.
    void copyPatientOfStudy(std::int32_t studyId);

    // OK: the fields into the exchange's records. Refused, with nothing written, while the birth
    // date typed is refused (its reason then in birthDateMessage).
    bool accept();

    // The first `keep` line breaks ("\r", with the "\n" after it) stay; each later one becomes a blank.
    static std::string limitLineBreaks(std::string text, int keep);
    // A birth date as stored: the short date format, else dd/mm/yyyy; nothing for an empty text or
    // one that names no day.
    static std::optional<double> parseBirthDate(std::string_view text);
    static std::string birthDateText(double date);
    // 1 January of the reference's year less the age; nothing when that is no year.
    static std::optional<double> birthDateFromAge(long long age, double reference);

private:
    std::string& memoText(Memo memo);
    void showRecording(double start, StudyDataFields& shown);
    bool recordingDateKnown() const { return recordingStart_.has_value() || recordingEdited_; }
    // A birth date may not be later than the recording, or than today while its start is unknown.
    double latestBirthDate() const;
    // Why a birth date typed is refused; empty when it is not.
    std::string refusalOf(const TypedDate& typed) const;
    void followAge();

    database::TZazudiDatabase& database_;
    StudyDataExchange& exchange_;
    bool ageFollowsBirthDate_ = false;
    bool recordingEdited_ = false;
    // The showing's start (days since 1899-12-30); nothing when unset or unreadable.
    std::optional<double> recordingStart_;
    // The birth date as the showing put it in the field, and as the record held it: while the field
    // is not changed, OK writes back the record's text, even one that reads as no date.
    std::string shownBirthDate_;
    std::string storedBirthDate_;
};

} // namespace zazudi::workflow
