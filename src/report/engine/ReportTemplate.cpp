#include "report/engine/ReportTemplate.h"

#include <algorithm>

#include "report/engine/MemoObject.h"

namespace zazudi::report::engine {

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

} // namespace

ReportPage& ReportTemplate::addPage(std::unique_ptr<ReportPage> page) {
    pages_.push_back(std::move(page));
    return *pages_.back();
}

ReportPage* ReportTemplate::page(int number) const noexcept {
    if (number < 1 || number > int(pages_.size()))
        return nullptr;
    return pages_[std::size_t(number - 1)].get();
}

ReportComponent* ReportTemplate::findObject(std::string_view name) const {
    for (const auto& page : pages_) {
        if (equalIgnoringCase(page->name(), name))
            return page.get();
        for (const auto& band : page->bands()) {
            if (equalIgnoringCase(band->name(), name))
                return band.get();
            for (const auto& object : band->objects())
                if (equalIgnoringCase(object->name(), name))
                    return object.get();
        }
    }
    return nullptr;
}

void ReportTemplate::translateTexts(const std::function<std::string(const std::string&)>& translate) {
    for (const auto& page : pages_)
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                if (auto* memo = dynamic_cast<MemoObject*>(object.get()); memo && !memo->text.empty())
                    memo->text = translate(memo->text);
}

} // namespace zazudi::report::engine
