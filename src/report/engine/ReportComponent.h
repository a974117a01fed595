#pragma once

#include <string>

namespace zazudi::report::engine {

// What a template holds by name: pages, bands and objects. Names are found ignoring letter case
// (ReportTemplate::findObject); a hidden component prints nothing, its contents included.
class ReportComponent {
public:
    explicit ReportComponent(std::string name) : name_(std::move(name)) {}
    virtual ~ReportComponent() = default;

    const std::string& name() const noexcept { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    bool visible() const noexcept { return visible_; }
    void setVisible(bool visible) noexcept { visible_ = visible; }

protected:
    ReportComponent(const ReportComponent&) = default;
    ReportComponent& operator=(const ReportComponent&) = default;

private:
    std::string name_;
    bool visible_ = true;
};

} // namespace zazudi::report::engine
