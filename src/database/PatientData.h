#pragma once

#include <cstdint>

#include "database/FixedText.h"

namespace zazudi::database {

// The record of one patient in the patient index, copied whole into and out of the database. Its
// number is the number of the patient's study.
struct PatientData {
    std::int32_t id = 0;
    FixedText<50> name;
    FixedText<50> surname;
    FixedText<10> gender;
    FixedText<16> birthDate;
    FixedText<50> personID;
    FixedText<50> hospitalID;
    FixedText<50> socialSecurity;
    FixedText<50> address;
    FixedText<50> city;
    FixedText<50> state;
    FixedText<50> phoneNumber;
    FixedText<50> paceMakerModel;

    friend bool operator==(const PatientData&, const PatientData&) = default;
};

} // namespace zazudi::database
