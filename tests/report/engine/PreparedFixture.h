#pragma once

#include <string>
#include <vector>

#include "report/engine/PreparedReport.h"
#include "report/engine/ReportPreparer.h"

namespace zazudi::report::engine::test {

// A data set of `count` rows whose current row the test reads.
struct Rows {
    int count = 0;
    int current = 0;

    UserDataSet dataSet() {
        return {[this] { current = 0; }, [this] { ++current; }, [this] { return current >= count; }};
    }
};

// The item's text, lines joined by '|'; empty for an item without text.
inline std::string textOf(const PreparedItem& item) {
    const auto* text = std::get_if<PreparedText>(&item.content);
    if (!text)
        return {};
    std::string result;
    for (const TextLine& line : text->lines)
        result += (result.empty() ? "" : "|") + line.text.toStdString();
    return result;
}

// The texts of the items of that name on the sheet, in print order.
inline std::vector<std::string> textsOf(const PreparedSheet& sheet, const std::string& name) {
    std::vector<std::string> result;
    for (const PreparedItem& item : sheet.items)
        if (item.name == name)
            result.push_back(textOf(item));
    return result;
}

inline const PreparedItem* itemNamed(const PreparedSheet& sheet, const std::string& name) {
    for (const PreparedItem& item : sheet.items)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace zazudi::report::engine::test
