#pragma once

#include <exception>
#include <string>

// What a user reads for an error, in the interface language. The log keeps its own untranslated
// form (what() and detail()); these texts are only for message boxes.
namespace zazudi::platform {

// For an error of the file layer: what could not be done, to which file or folder, why, and
// what to do about it, one sentence a line. For any other error, the translation of its text, with
// its detail where it has one (which names the file) for the file layer's texts thrown elsewhere.
std::string userErrorText(const std::exception& error);

// The system's reason for errno in the user's words: "no existe", "el disco está lleno", ...
std::string systemReasonText(int systemError);
// What the user can do about a failure of that errno, one sentence: "Libere espacio en ese disco...".
std::string systemAdviceText(int systemError);

} // namespace zazudi::platform
