/*
 * Carries the study data dialog's values between the exchange's records and a set of text fields,
 * and checks them on the way. show builds the whole set from the records and remembers the
 * recording start and birth date it showed. The handlers for left or changed controls then work on
 * `fields`, keeping age, birth date and recording date in step through knownAge and followAge.
 * accept checks a changed birth date first and only then writes to the exchange. show must run
 * before the others, since it sets the state they compare with.
 */
#include "workflow/StudyDataEntry.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "database/TZazudiDatabase.h"
#include "log/Traza.h"
#include "platform/Clock.h"
#include "platform/FormatDateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Numbers.h"
#include "platform/TDateTime.h"
#include "platform/Translator.h"
#include "workflow/RecorderWords.h"

namespace zazudi::workflow {

namespace {

// Here "mm" is the month and "nn" the minutes: 5 March 2021 at 14:07:09 becomes "20210305140709".
// Milliseconds are not stored.
constexpr const char* kStudyDatePattern = "yyyymmddhhnnss";

double dateOf(int year, int month, int day) { return platform::encodeDateTime(year, month, day, 0, 0, 0, 0); }

double today() {
    const platform::LocalDateTime now = platform::localNow();
    return dateOf(now.year, now.month, now.day);
}

// The picker's date and the time picker's time of day as one date-time.
double combine(double date, double time) {
    // Decoding both values takes only the day from the first and only the time from the second, so
    // a stray fraction in the date or a whole day in the time does no harm, as it would in a plain
    // sum.
    const platform::DateTimeParts d = platform::decodeDateTime(date);
    const platform::DateTimeParts t = platform::decodeDateTime(time);
    return platform::encodeDateTime(d.year, d.month, d.day, t.hour, t.minute, t.second, t.millisecond);
}

// A date typed by the day, month and year fields of a pattern ("dd/mm/yyyy", "m/d/yyyy", ...), in the
// pattern's order, parted by anything that is not a digit. Nothing unless the three numbers name a
// real day.
std::optional<double> readDate(std::string_view text, std::string_view pattern) {
    // The first appearance of each letter sets the order: "dd/mm/yyyy" gives "dmy" and "m/d/yyyy"
    // gives "mdy". Separators and repeated letters add nothing, and a pattern lacking one of the
    // three fields reads no text at all.
    std::string order;
    for (const char c : pattern) {
        const char field = c == 'd' || c == 'D' ? 'd' : c == 'm' || c == 'M' ? 'm' : c == 'y' || c == 'Y' ? 'y' : 0;
        if (field && order.find(field) == std::string::npos) order += field;
    }
    if (order.size() != 3) return std::nullopt;
    std::vector<long long> numbers;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // No field has more than four digits, so a date typed without separators, such as
        // "12031960", is refused here and left to the last attempt in readBirthDate.
        if (end - i > 4) return std::nullopt;
        numbers.push_back(platform::scanInt(text.substr(i, end - i)));
        i = end;
    }
    if (numbers.size() != 3) return std::nullopt;
    long long year = 0, month = 0, day = 0;
    // Numbers are matched to fields by position: with "mdy", "7/25/1971" gives month 7, day 25 and
    // year 1971.
    for (std::size_t i = 0; i < 3; ++i) (order[i] == 'd' ? day : order[i] == 'm' ? month : year) = numbers[i];
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (year < 1 || month < 1 || month > 12 || day < 1 || !date.ok()) return std::nullopt;
    return dateOf(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
}

// A stored birth date: the system's short date format, else the day-first form older records hold,
// else as it would have been typed (the patient dialog stores "12031960" as typed).
std::optional<double> readBirthDate(std::string_view text) {
    // The order matters for texts that fit both patterns: "03/04/1960" is 4 March under "m/d/yyyy"
    // and never reaches the day-first attempt, while "25/07/1971" fails there, as 25 is no month,
    // and is then read day first.
    if (auto date = readDate(text, platform::formatSettings().shortDateFormat)) return date;
    if (auto date = readDate(text, "dd/mm/yyyy")) return date;
    // Today is the latest day accepted by this last attempt only; the two pattern readings above
    // set no such limit.
    const TypedDate typed = TypedDate::read(text, today());
    if (typed.kind == TypedDate::Kind::date) return typed.date;
    return std::nullopt;
}

// A stored birth date as the field shows it: in the short date format, its day and month as wide as
// the record has them, so that a date kept as typed ("25/07/1971") shows as typed under a format of
// one-digit days ("d/m/yyyy").
std::string storedBirthDateText(std::string_view stored, double date) {
    for (const std::string_view order : {std::string_view(platform::formatSettings().shortDateFormat),
                                         std::string_view("dd/mm/yyyy")}) {
        const TypedDate typed = TypedDate::read(stored, date, order);
        // The stored layout is kept only if this order reads it as the very day already found; an
        // order that yields another day is passed over, and the plain short format is the last
        // resort.
        if (typed.kind == TypedDate::Kind::date && typed.date == date) return typed.text();
    }
    return TypedDate::text(date);
}

std::string recordingText(double start) { return platform::formatDateTime("ddddd t", start); }

std::string knownOr(const std::string& text) { return text.empty() ? platform::tr("(desconocida)") : text; }

} // namespace

// Both references are kept, so the database and the exchange must outlive this object.
StudyDataEntry::StudyDataEntry(database::TZazudiDatabase& database, StudyDataExchange& exchange)
    : database_(database), exchange_(exchange) {}

// Builds the fields in a local copy and moves it into `fields` at the end, so they are replaced
// together. The state of an earlier showing is cleared first: a leftover recordingEdited_ would
// make accept overwrite this study's start with the pickers' values.
void StudyDataEntry::show() {
    ageFollowsBirthDate_ = false;
    recordingEdited_ = false;
    StudyDataFields shown;
    // A reference into the exchange, so the reset and the lookup below change the caller's patient
    // record and not a copy.
    database::PatientData& patient = exchange_.patientData;
    if (!exchange_.newStudy) {
        // findPatient leaves nothing usable when it finds no record: start from an empty one, so that
        // the patient of an earlier showing is neither shown nor written into this study.
        patient = database::PatientData{};
        if (!database_.findPatient(exchange_.studyData.patientId, patient)) patient = database::PatientData{};
    }
    // A new study shows what the caller hands in: nothing, or what was typed for a try that made no
    // study.
    shown.surname = patient.surname.str();
    shown.name = patient.name.str();
    shown.gender = patient.gender.str();
    shown.personID = patient.personID.str();
    shown.hospitalID = patient.hospitalID.str();
    shown.socialSecurity = patient.socialSecurity.str();
    shown.phoneNumber = patient.phoneNumber.str();
    shown.address = patient.address.str();
    shown.city = patient.city.str();
    shown.state = patient.state.str();
    shown.paceMakerModel = patient.paceMakerModel.str();
    const std::string stored = patient.birthDate.str();
    const std::optional<double> birthDate = parseBirthDate(stored);
    // A record that does not read as a date shows as it is, rather than as some other day.
    shown.birthDate = birthDate ? storedBirthDateText(stored, *birthDate) : stored;
    const database::StudyData& study = exchange_.studyData;
    shown.patientAge = study.patientAge.str();
    shown.patientWeight = study.patientWeight.str();
    shown.patientHeight = study.patientHeight.str();
    shown.institutionName = study.institutionName.str();
    shown.doctorName = study.doctorName.str();
    shown.referringDoctorName = study.referringDoctorName.str();
    shown.indication = study.indication.str();
    shown.treatment = study.treatment.str();
    shown.comments = study.comments.str();
    // A stored date-time that cannot be parsed becomes 0, which showRecording treats as unset.
    showRecording(exchange_.newStudy ? exchange_.recordingStart
                                     : platform::parseStudyDate(study.recordingDateTime.str()).value_or(0.0),
                  shown);
    shown.recordingSource = recorderSourceText(exchange_.recordingSource);
    shown.recordingLength = knownOr(recordingLengthText(exchange_.recordingLength));
    shown.recordingBattery = knownOr(exchange_.recordingBattery);
    storedBirthDate_ = exchange_.newStudy ? std::string() : exchange_.patientData.birthDate.str();
    shownBirthDate_ = shown.birthDate;
    fields = std::move(shown);
    // Only a new study's age follows each change of the birth date; for a stored one the age is
    // recomputed when the field is left, when the pickers change, when a patient is copied or on
    // OK.
    ageFollowsBirthDate_ = exchange_.newStudy;
}

// A start of 0 is the unset date: the label stays empty, the pickers offer today, and OK keeps the
// stored start unless the user sets one with the pickers.
void StudyDataEntry::showRecording(double start, StudyDataFields& shown) {
    if (start == 0.0 || !std::isfinite(start)) {
        recordingStart_.reset();
        shown.recordingLabel.clear();
        shown.recordingDate = today();
        shown.recordingTime = 0.0;
        return;
    }
    // Kept whole, with its seconds, because accept writes a new study's start from here and not
    // from the label.
    recordingStart_ = start;
    const platform::DateTimeParts parts = platform::decodeDateTime(start);
    shown.recordingLabel = recordingText(start);
    shown.recordingDate = dateOf(parts.year, parts.month, parts.day);
    // 30 December 1899 is day 0, so the result is a bare fraction of a day: 18:00 gives 0.75.
    shown.recordingTime = platform::encodeDateTime(1899, 12, 30, parts.hour, parts.minute, parts.second, parts.millisecond);
}

// Subtracts the years, then takes one off if the birthday has not yet come in the recording's
// year. Born 25/07/1971 and recorded 10/03/2020: 2020 - 1971 = 49, and July is after March, so 48.
// On the birthday itself the new age counts; someone born on 29 February gains the year on 1 March
// when the year is not a leap year.
int StudyDataEntry::calculateAge(double birthDate) const {
    log::Traza& log = log::Traza::getInstance();
    const platform::DateTimeParts reference = platform::decodeDateTime(fields.recordingDate);
    log.printDefault("DTPRecordDate: %d/%d/%d", reference.year, reference.month, reference.day);
    const platform::DateTimeParts birth = platform::decodeDateTime(birthDate);
    log.printDefault("dateTime: %d/%d/%d", birth.year, birth.month, birth.day);
    int age = reference.year - birth.year;
    if (birth.month > reference.month || (birth.month == reference.month && birth.day > reference.day)) --age;
    log.printDefault("age=%d", age);
    return age;
}

double StudyDataEntry::latestBirthDate() const { return recordingDateKnown() ? fields.recordingDate : today(); }

// The reading passed in must come from fields.birthDate, because the message for a text that is no
// date quotes that field.
std::string StudyDataEntry::refusalOf(const TypedDate& typed) const {
    switch (typed.kind) {
    case TypedDate::Kind::empty:
    case TypedDate::Kind::date: break;
    case TypedDate::Kind::notADate:
        // The sample day, 25 July 1971, has a day above 12, so the example in the message shows
        // which position holds the day.
        return platform::trWith("«%s» no es una fecha válida. Escríbala como %s o deje el campo vacío.",
                                {fields.birthDate, birthDateText(dateOf(1971, 7, 25))});
    case TypedDate::Kind::tooLate:
        return platform::trWith("La fecha de nacimiento no puede ser posterior al %s.", {birthDateText(latestBirthDate())});
    }
    return {};
}

// Reads the field afresh at each call, so the result follows unsaved edits of both the birth date
// and the recording date. A birth date later than the recording gives nothing, not a negative age.
std::optional<int> StudyDataEntry::knownAge() const {
    if (!recordingDateKnown()) return std::nullopt;
    const TypedDate typed = TypedDate::read(fields.birthDate, latestBirthDate());
    if (typed.kind != TypedDate::Kind::date) return std::nullopt;
    return calculateAge(typed.date);
}

// Leaves the age alone when none can be worked out, so one typed by hand survives; once both dates
// are known, the computed age replaces it.
void StudyDataEntry::followAge() {
    if (const std::optional<int> age = knownAge()) fields.patientAge = platform::formatInt(*age);
}

void StudyDataEntry::birthDateLeft() {
    // An older record's text that names no day is kept while it is left as it was shown.
    if (fields.birthDate == shownBirthDate_ && !parseBirthDate(fields.birthDate)) {
        // Returning here also drops any message left by an earlier edit, since the field is back
        // to the text it was shown with.
        fields.birthDateMessage.clear();
        return;
    }
    const TypedDate typed = TypedDate::read(fields.birthDate, latestBirthDate());
    fields.birthDateMessage = refusalOf(typed);
    if (typed.kind == TypedDate::Kind::empty) fields.birthDate.clear();
    // A refused text stays in the field under its message, and the age keeps its last value.
    if (typed.kind != TypedDate::Kind::date) return;
    // The field is rewritten before followAge, which reads it again through knownAge.
    fields.birthDate = typed.text();
    followAge();
}

void StudyDataEntry::birthDateTyped() { followAge(); }

// Does nothing unless both dates are known, so a typed age never creates a birth date out of
// nothing.
void StudyDataEntry::ageLeft() {
    if (fields.patientAge.empty()) return;
    const std::optional<int> given = knownAge();
    if (!given) return;
    const long long age = platform::scanInt(fields.patientAge);
    // An age that already agrees leaves the exact birth date in place; going on would reduce it to
    // 1 January.
    if (age == *given) return;
    // With a recording in 2020, a typed age of 48 gives 1 January 1972. No recording date falls
    // before that day in its year, so calculateAge returns 48 again.
    if (const auto birthDate = birthDateFromAge(age, fields.recordingDate)) {
        fields.birthDate = birthDateText(*birthDate);
        fields.birthDateMessage.clear();
    }
}

void StudyDataEntry::recordingPickersChanged() {
    // Must be set before followAge: recordingDateKnown reads it, and for a recording without a
    // start the age would otherwise stay unknown.
    recordingEdited_ = true;
    fields.recordingLabel = recordingText(combine(fields.recordingDate, fields.recordingTime));
    followAge();
}

// Returns a reference into `fields`, so callers change the memo in place.
std::string& StudyDataEntry::memoText(Memo memo) {
    switch (memo) {
    case Memo::Indication: return fields.indication;
    case Memo::Treatment: return fields.treatment;
    case Memo::Comments: break;
    }
    return fields.comments;
}

void StudyDataEntry::addToMemo(Memo memo) {
    const std::string& pick = memo == Memo::Indication ? fields.indicationPick
                              : memo == Memo::Treatment ? fields.treatmentPick
                                                        : fields.commentsPick;
    const PickList list = memo == Memo::Indication ? PickList::Indications
                          : memo == Memo::Treatment ? PickList::Treatments
                                                    : PickList::Comments;
    const std::vector<std::string>& entries = pickList(list);
    // The combo takes free text, so a text that is no entry of the list is ignored and the memo
    // stays as it was.
    if (std::find(entries.begin(), entries.end(), pick) == entries.end()) return;
    std::string& text = memoText(memo);
    // A break goes in only between two texts, so an empty memo does not begin with a blank line
    // and one that already ends in a break does not get a second.
    if (!text.empty() && !text.ends_with("\r\n")) text += "\r\n";
    text += pick;
    // From the third entry on, texts share the second line: adding "C" to "A\r\nB" gives "A\r\nB
    // C".
    text = limitLineBreaks(std::move(text), 1);
}

void StudyDataEntry::memoLeft(Memo memo) {
    std::string& text = memoText(memo);
    text = limitLineBreaks(std::move(text), 1);
}

// The table names do not match the list names: indications are kept in treatmentTable and
// treatments in medicationTable. The reference returned is the database's own vector, so a change
// to it is seen at once by addToMemo.
std::vector<std::string>& StudyDataEntry::pickList(PickList list) {
    switch (list) {
    case PickList::Plans: return database_.plansTable;
    case PickList::Doctors: return database_.doctorsTable;
    case PickList::Refers: return database_.refersTable;
    case PickList::Indications: return database_.treatmentTable;
    case PickList::Treatments: return database_.medicationTable;
    case PickList::Comments: break;
    }
    return database_.commentsTable;
}

// Only the three memo picks are emptied; the institution and doctor texts stay, even if their
// entry has gone from the list.
void StudyDataEntry::pickListEdited(PickList list) {
    database_.saveAuxTables();
    if (list == PickList::Indications) fields.indicationPick.clear();
    if (list == PickList::Treatments) fields.treatmentPick.clear();
    if (list == PickList::Comments) fields.commentsPick.clear();
}

// Walks the studies one by one until the id matches. Both records are read into locals, so the
// exchange keeps its own patient until accept.
void StudyDataEntry::copyPatientOfStudy(std::int32_t studyId) {
    database::StudyData study;
    bool found = database_.firstStudy(study);
    while (found && study.id != studyId) found = database_.nextStudy(study);
    if (!found) return;
    database::PatientData patient;
    if (!database_.findPatient(study.patientId, patient)) return;
    fields.surname = patient.surname.str();
    fields.name = patient.name.str();
    fields.gender = patient.gender.str();
    // Weight and height belong to the study record, so they come from the earlier study and not
    // from the patient.
    fields.patientWeight = study.patientWeight.str();
    fields.patientHeight = study.patientHeight.str();
    fields.personID = patient.personID.str();
    fields.hospitalID = patient.hospitalID.str();
    fields.socialSecurity = patient.socialSecurity.str();
    fields.phoneNumber = patient.phoneNumber.str();
    fields.paceMakerModel = patient.paceMakerModel.str();
    fields.address = patient.address.str();
    fields.state = patient.state.str();
    fields.city = patient.city.str();
    const std::string stored = patient.birthDate.str();
    const std::optional<double> birthDate = parseBirthDate(stored);
    // The other fields have been copied by now; only a text that is present but unreadable stops
    // here, while an empty one goes on and empties the field.
    if (!birthDate && !stored.empty()) return;
    fields.birthDate = birthDate ? storedBirthDateText(stored, *birthDate) : std::string();
    fields.birthDateMessage.clear();
    // The age is worked out against this recording's date, not taken from the earlier study.
    followAge();
}

bool StudyDataEntry::accept() {
    std::string birthDate = storedBirthDate_;
    // Only a changed text is checked, so an old record that names no day does not block OK.
    if (fields.birthDate != shownBirthDate_) {
        const TypedDate typed = TypedDate::read(fields.birthDate, latestBirthDate());
        fields.birthDateMessage = refusalOf(typed);
        if (!fields.birthDateMessage.empty()) return false;
        birthDate = typed.text();
    }
    fields.birthDateMessage.clear();
    // Comes before the copying below, so that the study gets the age matching the final dates.
    // When both dates are known, this replaces a stored or typed age that differs.
    followAge();
    // From here on nothing can be refused. Only the exchange's records change; this method saves
    // nothing to the database.
    database::PatientData& patient = exchange_.patientData;
    patient.surname = fields.surname;
    patient.name = fields.name;
    patient.birthDate = birthDate;
    patient.gender = fields.gender;
    patient.personID = fields.personID;
    patient.hospitalID = fields.hospitalID;
    patient.socialSecurity = fields.socialSecurity;
    patient.phoneNumber = fields.phoneNumber;
    patient.address = fields.address;
    patient.city = fields.city;
    patient.state = fields.state;
    patient.paceMakerModel = fields.paceMakerModel;
    database::StudyData& study = exchange_.studyData;
    study.patientAge = fields.patientAge;
    study.patientWeight = fields.patientWeight;
    study.patientHeight = fields.patientHeight;
    study.institutionName = fields.institutionName;
    study.doctorName = fields.doctorName;
    study.referringDoctorName = fields.referringDoctorName;
    // The limit is applied again because OK may come without memoLeft having run; the fields
    // themselves keep their text.
    study.indication = limitLineBreaks(fields.indication, 1);
    study.treatment = limitLineBreaks(fields.treatment, 1);
    study.comments = limitLineBreaks(fields.comments, 1);
    // The label shows the start only to the minute on most systems: the start is kept whole, and is
    // replaced only by what the pickers were set to.
    if (recordingEdited_) {
        // If neither branch applies, recordingDateTime keeps its value: a stored study whose
        // pickers were not touched, or a new one without a start.
        study.recordingDateTime = platform::formatDateTime(kStudyDatePattern, combine(fields.recordingDate, fields.recordingTime));
    } else if (exchange_.newStudy && recordingStart_) {
        study.recordingDateTime = platform::formatDateTime(kStudyDatePattern, *recordingStart_);
    }
    return true;
}

// Counts "\r" and, past the limit, writes a blank for it and skips the next character, which is
// taken to be its "\n" without a look. With keep 1, "A\r\nB\r\nC" becomes "A\r\nB C". Testing i +
// 1 against the size also copes with an empty text, where size - 1 would wrap around.
std::string StudyDataEntry::limitLineBreaks(std::string text, int keep) {
    std::string kept;
    kept.reserve(text.size());
    int breaks = 0;
    std::size_t i = 0;
    // The last character is never a break that joins two lines.
    for (; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && ++breaks > keep) {
            kept.push_back(' ');
            ++i;
        } else {
            kept.push_back(text[i]);
        }
    }
    // Copies the last character, unless it was the "\n" of a break just replaced: "A\r\nB\r\n"
    // ends as "A\r\nB ", with i already at the size.
    if (i < text.size()) kept.push_back(text[i]);
    return kept;
}

// The result depends on the system's short date format, so the same stored text can name different
// days on two machines.
std::optional<double> StudyDataEntry::parseBirthDate(std::string_view text) { return readBirthDate(text); }

std::string StudyDataEntry::birthDateText(double date) { return TypedDate::text(date); }

// The year stays a long long until it has passed the test, so a huge typed age cannot wrap into a
// plausible int: age 3000 against 2020 gives -980 and is refused.
std::optional<double> StudyDataEntry::birthDateFromAge(long long age, double reference) {
    const long long year = platform::decodeDateTime(reference).year - age;
    if (age < 0 || year < 1) return std::nullopt;
    return dateOf(static_cast<int>(year), 1, 1);
}

} // namespace zazudi::workflow
