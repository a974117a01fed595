#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/UserMessages.h"

// Every question the workstation puts to the user: message boxes with their buttons, file and folder
// choosers, the colour chooser and the choice from a list. The desktop installs dialogs; tests install
// a script that answers from a queue and never blocks. Texts arrive translated; captions too.
namespace zazudi::platform {

enum class MessageKind { Information, Warning, Error, Confirmation };

// The buttons of a message box, and the one the user pressed.
enum class MessageButton : std::uint8_t { Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };

class MessageButtons {
public:
    constexpr MessageButtons(MessageButton button) : bits_(static_cast<std::uint8_t>(button)) {}
    constexpr MessageButtons operator|(MessageButton other) const {
        return MessageButtons(static_cast<std::uint8_t>(bits_ | static_cast<std::uint8_t>(other)));
    }
    constexpr bool has(MessageButton button) const { return (bits_ & static_cast<std::uint8_t>(button)) != 0; }
    constexpr std::uint8_t bits() const { return bits_; }

private:
    constexpr explicit MessageButtons(std::uint8_t bits) : bits_(bits) {}
    std::uint8_t bits_;
};

constexpr MessageButtons operator|(MessageButton a, MessageButton b) { return MessageButtons(a) | b; }

// A colour as the settings keep it: red, green and blue, 0-255 each.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb&) const = default;
};

// One line of a file chooser's type list: "Estudios Zazudi" with {"*.zaz", "*.ZAZ"}.
struct FileFilter {
    std::string name;
    std::vector<std::string> patterns;
};

// What the print dialog settles: the printer, the sheets and the copies.
struct PrintChoice {
    std::string printerName;  // empty: the system's default printer
    std::filesystem::path outputFile;  // set when the user prints into a file
    int fromPage = 0;  // the first and last sheet, from 1; both 0: every sheet
    int toPage = 0;
    int copies = 1;
};

class IPrompts : public IUserMessages {
public:
    // A message box; the answer is one of the buttons shown. Closing the box without a button gives
    // Cancel when it is shown, else No when shown, else the first button shown.
    virtual MessageButton message(MessageKind kind, const std::string& text, MessageButtons buttons,
                                  MessageButton defaultButton) = 0;
    // Nothing when the user cancels.
    virtual std::optional<std::filesystem::path> openFile(const std::string& caption,
                                                          const std::filesystem::path& startFolder,
                                                          const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const std::string& caption,
                                                          const std::filesystem::path& suggestion,
                                                          const std::vector<FileFilter>& filters) = 0;
    virtual std::optional<std::filesystem::path> chooseFolder(const std::string& caption,
                                                              const std::filesystem::path& startFolder) = 0;
    virtual std::optional<Rgb> chooseColour(const std::string& caption, Rgb initial) = 0;
    // The index of the item chosen, starting with `current` selected.
    virtual std::optional<std::size_t> chooseItem(const std::string& caption, const std::string& label,
                                                  const std::vector<std::string>& items, std::size_t current) = 0;
    // The print dialog for a document of pageCount sheets; nothing when the user cancels.
    virtual std::optional<PrintChoice> choosePrinter(const std::string& caption, int pageCount) = 0;

    // The three questions of the model, in terms of message boxes.
    void showError(const std::string& text) override;
    void showInformation(const std::string& text) override;
    bool confirm(const std::string& text) override;
};

// Shows nothing and answers as a user who closes every box: the default until prompts are installed.
class SilentPrompts : public IPrompts {
public:
    MessageButton message(MessageKind, const std::string&, MessageButtons buttons, MessageButton) override;
    std::optional<std::filesystem::path> openFile(const std::string&, const std::filesystem::path&,
                                                  const std::vector<FileFilter>&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> saveFile(const std::string&, const std::filesystem::path&,
                                                  const std::vector<FileFilter>&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> chooseFolder(const std::string&, const std::filesystem::path&) override {
        return std::nullopt;
    }
    std::optional<Rgb> chooseColour(const std::string&, Rgb) override { return std::nullopt; }
    std::optional<std::size_t> chooseItem(const std::string&, const std::string&, const std::vector<std::string>&,
                                          std::size_t) override {
        return std::nullopt;
    }
    std::optional<PrintChoice> choosePrinter(const std::string&, int) override { return std::nullopt; }
};

// The button a box without an answer gives (see IPrompts::message).
MessageButton closedBoxAnswer(MessageButtons buttons);

IPrompts& prompts();
// Replaces the process's prompts and installs them as its user messages too; returns the previous.
std::shared_ptr<IPrompts> setPrompts(std::shared_ptr<IPrompts> prompts);

// Installs prompts for a scope and puts the previous ones back at its end.
class ScopedPrompts {
public:
    explicit ScopedPrompts(std::shared_ptr<IPrompts> prompts);
    ~ScopedPrompts();
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;

private:
    std::shared_ptr<IPrompts> previous_;
    std::shared_ptr<IUserMessages> previousMessages_;
};

} // namespace zazudi::platform
