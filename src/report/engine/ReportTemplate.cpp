/*
 * Keeps a layout's pages in the order they were added and walks them for lookups and translation.
 * A name search goes depth first: a page, then each of its bands, followed at once by that band's
 * own objects. The pointers it hands out stay owned by the template.
 */
#include "report/engine/ReportTemplate.h"

#include <algorithm>

#include "platform/AsciiText.h"
#include "report/engine/MemoObject.h"

namespace zazudi::report::engine {

using platform::equalIgnoringCase;

ReportPage& ReportTemplate::addPage(std::unique_ptr<ReportPage> page) {
    pages_.push_back(std::move(page));
    return *pages_.back();
}

ReportPage* ReportTemplate::page(int number) const noexcept {
    if (number < 1 || number > int(pages_.size()))
        return nullptr;
    // With three pages, 1 gives pages_[0] and 3 gives pages_[2]; 0 and 4 have been answered with
    // null.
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
    // Only memos with a text are passed to translate, so an empty string is never looked up as a
    // key.
    for (const auto& page : pages_)
        for (const auto& band : page->bands())
            for (const auto& object : band->objects())
                if (auto* memo = dynamic_cast<MemoObject*>(object.get()); memo && !memo->text.empty())
                    memo->text = translate(memo->text);
}

} // namespace zazudi::report::engine
