#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// A text field of the database records. The records were fixed-size character arrays in the files
// and dialogs of the Windows program, and every reader still relies on their widths: a value is cut
// to the width, counted in Windows-1252 bytes, whenever it is stored, so that no field can grow past
// what the study, patient and recording-header formats hold.
namespace zazudi::database {

// The text as the field keeps it: cut to width Windows-1252 bytes without splitting a character,
// and every character that Windows-1252 cannot hold replaced by '?' (as the files will store it).
std::string fitToCp1252Field(std::string_view utf8, std::size_t width);
// Whether the field keeps the text as it is: nothing to cut or replace.
bool keepsAsIs(std::string_view utf8, std::size_t width);

template <std::size_t Width>
class FixedText {
public:
    static constexpr std::size_t width = Width;

    FixedText() = default;
    explicit FixedText(std::string_view utf8) : text_(fitToCp1252Field(utf8, Width)) {}
    FixedText& operator=(std::string_view utf8) {
        text_ = fitToCp1252Field(utf8, Width);
        return *this;
    }
    // As the assignment, taking a text made for the field (a record read from a file) without a
    // copy when it fits.
    void take(std::string&& utf8) {
        if (keepsAsIs(utf8, Width)) {
            text_ = std::move(utf8);
        } else {
            text_ = fitToCp1252Field(utf8, Width);
        }
    }

    const std::string& str() const noexcept { return text_; }
    operator std::string_view() const noexcept { return text_; }
    bool empty() const noexcept { return text_.empty(); }

    friend bool operator==(const FixedText&, const FixedText&) = default;
    friend bool operator==(const FixedText& field, std::string_view text) { return field.text_ == text; }

private:
    std::string text_;
};

// The capacity of a record's text field in Windows-1252 bytes, from the record's own declaration:
// the one figure the records, their files and the dialogs' edits share, so that a dialog accepts
// exactly what a save keeps (capacityOf<&PatientData::surname>).
template <typename Record, std::size_t Width>
constexpr std::size_t fieldCapacity(FixedText<Width> Record::*) {
    return Width;
}
template <auto Field>
inline constexpr std::size_t capacityOf = fieldCapacity(Field);

} // namespace zazudi::database
