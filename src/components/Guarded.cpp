#include "components/Guarded.h"

#include <exception>

#include "log/Traza.h"
#include "platform/Prompts.h"
#include "platform/Translator.h"
#include "platform/UserErrorText.h"
#include "platform/ZazudiError.h"

namespace zazudi::components {

namespace {

// The log line: the untranslated text and what the error adds for the log.
std::string logTextOfCurrentException() {
    try {
        throw;
    } catch (const platform::ZazudiError& error) {
        return error.detail().empty() ? std::string(error.what()) : std::string(error.what()) + " (" + error.detail() + ")";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "excepcion desconocida";
    }
}

} // namespace

std::string messageOfCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        return platform::userErrorText(error);
    } catch (...) {
        return platform::tr("Se produjo un error inesperado.");
    }
}

void reportCurrentException() noexcept {
    try {
        log::Traza::getInstance().print(log::modules::GUI, "Error: %s", logTextOfCurrentException().c_str());
        platform::prompts().showError(messageOfCurrentException());
    } catch (...) {
        // Showing the message failed as well (no memory, a broken display): the slot must still
        // return, and the log line above has been tried.
    }
}

bool guarded(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

} // namespace zazudi::components
