#pragma once

#include <string>
#include <string_view>

// The recorder's own words, as the card's header and the settings keep them (the Windows program
// wrote them so, and the files keep them so), turned into the words the user reads in the
// interface language where shown.
namespace zazudi::workflow {

// The memory-card connection ("Memory card", in any letter case) in the user's words; any other
// connection as it is written.
std::string recorderSourceText(std::string_view stored);

// A recording's length as the card's header gives it ("1:05 horas") in the user's words; anything
// else as it is written.
std::string recordingLengthText(std::string_view stored);

} // namespace zazudi::workflow
