/*
 * Checks how stored recorder words become the words shown to the user, for the connection and for
 * the recording length. A row gives a language, one of the two conversion functions, the stored
 * text and the expected one. A single test body sets the language, calls the function through its
 * pointer and compares. The language is state shared through the translator.
 */
#include "workflow/RecorderWords.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Translator.h"

namespace zazudi::workflow {
namespace {

// Sets the interface language for a test and puts Spanish back.
class InterfaceLanguage {
public:
    explicit InterfaceLanguage(const char* language) { platform::translator().setLanguage(language); }
    // Runs also when an expectation fails, so a row in Italian cannot change the language of a
    // later test.
    ~InterfaceLanguage() { platform::translator().setLanguage("es"); }
};

struct WordsRow {
    const char* name;
    const char* language;
    std::string (*shown)(std::string_view);
    const char* stored;
    const char* expected;
};

class RecorderWords : public testing::TestWithParam<WordsRow> {};

// The card's header and the settings keep the recorder's Spanish and English words; the user reads
// them in the interface language, and what is not the recorder's own word stays as written.
TEST_P(RecorderWords, ShowsTheRecordersWordsInTheInterfaceLanguage) {
    const WordsRow& row = GetParam();
    // Must be a named object: an unnamed temporary would be destroyed at the semicolon, and
    // Spanish would be back before the comparison.
    const InterfaceLanguage language(row.language);
    EXPECT_EQ(row.shown(row.stored), row.expected);
}

// The connection is matched without regard to case, as "memory CARD" shows. A length needs digits,
// a colon, two-digit minutes and " horas" to be translated: "0:30 horas" becomes "0:30 hours",
// while "1:5 horas" comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecorderWords,
    testing::Values(WordsRow{"CardInSpanish", "es", recorderSourceText, "Memory card", "Tarjeta de memoria"},
                    WordsRow{"CardInEnglish", "en", recorderSourceText, "Memory card", "Memory card"},
                    WordsRow{"CardInItalian", "it", recorderSourceText, "memory CARD", "Scheda di memoria"},
                    WordsRow{"OtherConnectionAsWritten", "en", recorderSourceText, "USB", "USB"},
                    WordsRow{"NoConnection", "es", recorderSourceText, "", ""},
                    WordsRow{"HalfAnHourInEnglish", "en", recordingLengthText, "0:30 horas", "0:30 hours"},
                    WordsRow{"ADayInItalian", "it", recordingLengthText, "24:00 horas", "24:00 ore"},
                    WordsRow{"ADayInSpanish", "es", recordingLengthText, "24:00 horas", "24:00 horas"},
                    WordsRow{"MinutesOfOneDigit", "en", recordingLengthText, "1:5 horas", "1:5 horas"},
                    WordsRow{"NoHours", "en", recordingLengthText, ":30 horas", ":30 horas"},
                    WordsRow{"NotANumber", "en", recordingLengthText, "a:30 horas", "a:30 horas"},
                    WordsRow{"OnlyTheWord", "en", recordingLengthText, " horas", " horas"},
                    WordsRow{"OtherUnit", "en", recordingLengthText, "0:30 h", "0:30 h"},
                    WordsRow{"NoLength", "en", recordingLengthText, "", ""}),
    [](const testing::TestParamInfo<WordsRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zazudi::workflow
