#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "report/engine/ReportPage.h"

namespace zazudi::report::engine {

// What a report declares besides its pages.
struct ReportSettings {
    // The data sets whose rows the report's owner supplies; a band names one of them. Empty: none
    // declared, and a band may name any (the preparation refuses one its owner lacks).
    std::vector<std::string> dataSets;
    double previewZoom = 1.0;         // the preview's zoom when it opens; 1 is 100 %
    std::string printer = "Default";  // "Default": the system's default printer
};

// The report's layout: its pages in print order, each with its bands and their objects.
class ReportTemplate {
public:
    ReportSettings settings;

    ReportPage& addPage(std::unique_ptr<ReportPage> page);
    const std::vector<std::unique_ptr<ReportPage>>& pages() const noexcept { return pages_; }

    // The page by its number from 1 (the first page of the template); null out of range.
    ReportPage* page(int number) const noexcept;

    // The page, band or object of that name, compared without regard to letter case ("memoEventStrip"
    // finds "MemoEventStrip"); the first in print order when two share a name; null when none.
    ReportComponent* findObject(std::string_view name) const;
    template <class T>
    T* find(std::string_view name) const {
        return dynamic_cast<T*>(findObject(name));
    }

    // Replaces every memo's text by what translate answers for it (bracketed variables included:
    // the whole text is the catalogue's key).
    void translateTexts(const std::function<std::string(const std::string&)>& translate);

private:
    std::vector<std::unique_ptr<ReportPage>> pages_;
};

} // namespace zazudi::report::engine
