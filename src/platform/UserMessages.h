#pragma once

#include <memory>
#include <string>

// What the model and the database tell the user, without knowing how it is shown: the application
// installs message boxes, tests install a recorder that answers and never blocks.
namespace zazudi::platform {

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    virtual void showError(const std::string& text) = 0;
    virtual void showInformation(const std::string& text) = 0;
    // A yes/no question; true for yes.
    virtual bool confirm(const std::string& text) = 0;
};

// Shows nothing and answers no: the default until an interface is installed.
class SilentUserMessages : public IUserMessages {
public:
    void showError(const std::string&) override {}
    void showInformation(const std::string&) override {}
    bool confirm(const std::string&) override { return false; }
};

IUserMessages& userMessages();
// Replaces the process's interface; returns the previous one.
std::shared_ptr<IUserMessages> setUserMessages(std::shared_ptr<IUserMessages> messages);

} // namespace zazudi::platform
