#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Prompts.h"

// The prompts of the desktop: Qt's message boxes and choosers, parented to a window so that they
// stay above it, with button texts from the workstation's own catalogues.
namespace zazudi::components {

class QtPrompts : public platform::IPrompts {
public:
    // The window the boxes belong to; none: the active window at the time of asking.
    explicit QtPrompts(QWidget* parent = nullptr);
    void setParent(QWidget* parent) { parent_ = parent; }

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

    // The type list of a file chooser: "Estudios (*.zaz *.ZAZ);;PDF (*.pdf)".
    static QString filterText(const std::vector<platform::FileFilter>& filters);

private:
    QWidget* parent() const;

    QPointer<QWidget> parent_;
};

} // namespace zazudi::components
