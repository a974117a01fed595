/*
 * Serves answers to prompts from one queue, whose variant holds every kind of answer in the order
 * given. The queueing methods append and return the object for chaining; the question methods
 * build a record of what was asked and pass it to take(), which pops the front answer if its type
 * fits. Each public method locks the mutex itself or through takeFile(), so questions may come
 * from another thread. The mutex is not recursive: code that holds it must not call a method that
 * locks.
 */
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>

namespace zazudi::test {

using platform::MessageButton;

ScriptedPrompts& ScriptedPrompts::answer(MessageButton button) {
    const std::lock_guard guard(mutex_);
    answers_.emplace_back(button);
    return *this;
}

// An empty optional scripts a cancelled chooser. Open, save and folder questions share this answer
// type, so the queue cannot tell them apart; asked() shows which kind came.
ScriptedPrompts& ScriptedPrompts::answerFile(std::optional<std::filesystem::path> file) {
    const std::lock_guard guard(mutex_);
    answers_.emplace_back(std::move(file));
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerColour(std::optional<platform::Rgb> colour) {
    const std::lock_guard guard(mutex_);
    answers_.emplace_back(colour);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerItem(std::optional<std::size_t> index) {
    const std::lock_guard guard(mutex_);
    answers_.emplace_back(index);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerPrint(std::optional<platform::PrintChoice> choice) {
    const std::lock_guard guard(mutex_);
    answers_.emplace_back(std::move(choice));
    return *this;
}

// Returns a copy made under the lock, so the caller can read it while further questions arrive.
std::vector<ScriptedPrompts::Asked> ScriptedPrompts::asked() const {
    const std::lock_guard guard(mutex_);
    return asked_;
}

std::vector<std::string> ScriptedPrompts::messages() const {
    const std::lock_guard guard(mutex_);
    std::vector<std::string> texts;
    for (const Asked& asked : asked_)
        if (asked.kind == Kind::Message) texts.push_back(asked.text);
    return texts;
}

std::size_t ScriptedPrompts::answersLeft() const {
    const std::lock_guard guard(mutex_);
    return answers_.size();
}

// The caller holds mutex_.
template <typename T>
std::optional<T> ScriptedPrompts::take(const Asked& asked) {
    // Recorded before the answer is looked up, so a question that fails the test still appears in
    // asked().
    asked_.push_back(asked);
    // An answer of the wrong type stays at the front, where a later question of its kind can still
    // take it.
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
        ADD_FAILURE() << "no scripted answer for \"" << asked.text << "\""
                      << (answers_.empty() ? " (no answers left)" : " (the next answer is for another question)");
        return std::nullopt;
    }
    T value = std::get<T>(answers_.front());
    answers_.pop_front();
    return value;
}

MessageButton ScriptedPrompts::message(platform::MessageKind kind, const std::string& text,
                                       platform::MessageButtons buttons, MessageButton) {
    const std::lock_guard guard(mutex_);
    const Asked asked{Kind::Message, kind, text, {}};
    // Only a box with exactly the OK button takes this path; it is recorded, but the queue is left
    // untouched.
    if (buttons.bits() == platform::MessageButtons(MessageButton::Ok).bits()) {
        asked_.push_back(asked);
        return MessageButton::Ok;
    }
    const auto button = take<MessageButton>(asked);
    // The unsuitable answer has already been popped here, so the next question moves on to the one
    // after it.
    if (button && !buttons.has(*button)) {
        ADD_FAILURE() << "the scripted answer to \"" << text << "\" is a button the box does not show";
        return platform::closedBoxAnswer(buttons);
    }
    return button.value_or(platform::closedBoxAnswer(buttons));
}

std::optional<std::filesystem::path> ScriptedPrompts::takeFile(Kind kind, const std::string& caption) {
    const std::lock_guard guard(mutex_);
    // take() gives an optional inside an optional: the outer one is empty when no answer fitted,
    // the inner one when a cancel was scripted. value_or() folds both into an empty result, and
    // only the first has failed the test.
    return take<std::optional<std::filesystem::path>>(Asked{kind, {}, caption, {}}).value_or(std::nullopt);
}

std::optional<std::filesystem::path> ScriptedPrompts::openFile(const std::string& caption,
                                                               const std::filesystem::path&,
                                                               const std::vector<platform::FileFilter>&) {
    return takeFile(Kind::OpenFile, caption);
}

std::optional<std::filesystem::path> ScriptedPrompts::saveFile(const std::string& caption,
                                                               const std::filesystem::path&,
                                                               const std::vector<platform::FileFilter>&) {
    return takeFile(Kind::SaveFile, caption);
}

std::optional<std::filesystem::path> ScriptedPrompts::chooseFolder(const std::string& caption,
                                                                   const std::filesystem::path&) {
    return takeFile(Kind::Folder, caption);
}

std::optional<platform::Rgb> ScriptedPrompts::chooseColour(const std::string& caption, platform::Rgb) {
    const std::lock_guard guard(mutex_);
    return take<std::optional<platform::Rgb>>(Asked{Kind::Colour, {}, caption, {}}).value_or(std::nullopt);
}

std::optional<std::size_t> ScriptedPrompts::chooseItem(const std::string& caption, const std::string&,
                                                       const std::vector<std::string>& items, std::size_t) {
    const std::lock_guard guard(mutex_);
    const auto index = take<std::optional<std::size_t>>(Asked{Kind::Item, {}, caption, items}).value_or(std::nullopt);
    // Indexes count from 0, so with three items 0 to 2 are valid and 3 fails the test and acts as
    // a cancel.
    if (index && *index >= items.size()) {
        ADD_FAILURE() << "the scripted item " << *index << " is beyond the " << items.size() << " items of \""
                      << caption << "\"";
        return std::nullopt;
    }
    return index;
}

std::optional<platform::PrintChoice> ScriptedPrompts::choosePrinter(const std::string& caption, int) {
    const std::lock_guard guard(mutex_);
    return take<std::optional<platform::PrintChoice>>(Asked{Kind::Print, {}, caption, {}}).value_or(std::nullopt);
}

} // namespace zazudi::test
