#pragma once

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Prompts.h"

// Prompts for tests: each question takes the next answer from a queue, everything asked is
// recorded, nothing blocks. A box whose only button is OK needs no answer. A question without an
// answer of its kind in front of the queue fails the running test and gets the answer of a box
// closed by its close button (or a cancelled chooser).
namespace zazudi::test {

class ScriptedPrompts : public platform::IPrompts {
public:
    enum class Kind { Message, OpenFile, SaveFile, Folder, Colour, Item, Print };

    struct Asked {
        Kind kind = Kind::Message;
        platform::MessageKind messageKind = platform::MessageKind::Information;  // messages only
        std::string text;  // the message's text, or the chooser's caption
        std::vector<std::string> items;  // the choice from a list
    };

    // Queue the answers, in the order the questions will come.
    ScriptedPrompts& answer(platform::MessageButton button);
    ScriptedPrompts& answerFile(std::optional<std::filesystem::path> file);  // open, save or folder
    ScriptedPrompts& answerColour(std::optional<platform::Rgb> colour);
    ScriptedPrompts& answerItem(std::optional<std::size_t> index);
    ScriptedPrompts& answerPrint(std::optional<platform::PrintChoice> choice);

    std::vector<Asked> asked() const;
    // The texts of every message shown, in order.
    std::vector<std::string> messages() const;
    std::size_t answersLeft() const;

    platform::MessageButton message(platform::MessageKind kind, const std::string& text,
                                    platform::MessageButtons buttons, platform::MessageButton defaultButton) override;
    std::optional<std::filesystem::path> openFile(const std::string& caption, const std::filesystem::path& startFolder,
                                                  const std::vector<platform::FileFilter>& filters) override;
    std::optional<std::filesystem::path> saveFile(const std::string& caption, const std::filesystem::path& suggestion,
                                                  const std::vector<platform::FileFilter>& filters) override;
    std::optional<std::filesystem::path> chooseFolder(const std::string& caption,
                                                      const std::filesystem::path& startFolder) override;
    std::optional<platform::Rgb> chooseColour(const std::string& caption, platform::Rgb initial) override;
    std::optional<std::size_t> chooseItem(const std::string& caption, const std::string& label,
                                          const std::vector<std::string>& items, std::size_t current) override;
    std::optional<platform::PrintChoice> choosePrinter(const std::string& caption, int pageCount) override;

private:
    using Answer = std::variant<platform::MessageButton, std::optional<std::filesystem::path>,
                                std::optional<platform::Rgb>, std::optional<std::size_t>,
                                std::optional<platform::PrintChoice>>;
    template <typename T>
    std::optional<T> take(const Asked& asked);
    std::optional<std::filesystem::path> takeFile(Kind kind, const std::string& caption);

    mutable std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<Asked> asked_;
};

} // namespace zazudi::test
