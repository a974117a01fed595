#pragma once

#include <memory>
#include <vector>

#include "report/engine/ReportComponent.h"
#include "report/engine/ReportObject.h"

namespace zazudi::report::engine {

enum class BandKind {
    reportTitle,  // once, at the start of its page
    pageHeader,   // at the top of every sheet of its page
    pageFooter,   // at the bottom of every sheet of its page
    masterData,   // once per row of its data set (once when it has none)
    detailData,   // once per row of its data set, restarted for each row of the master band before it
};

// A horizontal strip of a page; its objects are placed relative to its top left corner.
class Band : public ReportComponent {
public:
    Band(std::string name, BandKind kind) : ReportComponent(std::move(name)), kind_(kind) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const noexcept { return kind_; }

    // Adds an object at the end of the band (drawn over the earlier ones) and returns it.
    ReportObject& addObject(std::unique_ptr<ReportObject> object);
    template <class T>
    T& createObject(std::string name) {
        return static_cast<T&>(addObject(std::make_unique<T>(std::move(name))));
    }
    const std::vector<std::unique_ptr<ReportObject>>& objects() const noexcept { return objects_; }

    double height = 0.0;  // report units
    std::string dataSet;  // empty: printed once
    bool stretch = false;       // objects that stretch may grow the band
    // A band that does not fit moves whole to the next sheet, unless it may split there (a long
    // text), or is taller than a sheet.
    bool allowSplit = false;
    bool notOnFirstSheet = false;     // a page header left off the page's first sheet
    bool printIfDetailEmpty = false;  // a master row prints even when its detail has no row

private:
    BandKind kind_;
    std::vector<std::unique_ptr<ReportObject>> objects_;
};

} // namespace zazudi::report::engine
