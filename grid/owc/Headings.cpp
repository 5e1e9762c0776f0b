// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/owc/Headings.h"

#include <algorithm>

namespace owc {

Headings::Headings(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
    // As the table's own headers are.
    setSectionsClickable(true);
    // Highlights the headings of the rows or columns that hold selected cells.
    setHighlightSections(true);
}

QSize Headings::sizeHint() const {
    // Gathers everything the measured size depends on. The first section's header data is
    // included, so a band that starts at another row gets measured again.
    Measured now{model(),
                 count(),
                 hiddenSectionCount(),
                 model() && count() > 0 ? model()->headerData(0, orientation()) : QVariant(),
                 font(),
                 style(),
                 logicalDpiY(),
                 isSortIndicatorShown()};
    // Measures only when one of these differs from the last time; otherwise it returns the cached
    // size.
    if (!measured_ || measured_->first != now)
        measured_.emplace(now, Measure());
    return measured_->second;
}

QSize Headings::Measure() const {
    if (orientation() == Qt::Horizontal)
        return QHeaderView::sizeHint();  // letters differ in width: every one counts
    QSize size(0, 0);
    const int sections = count();
    int i = 0;
    // Walks forward, counting only visible sections, until ten are measured. Afterwards i is just
    // past the last section looked at.
    for (int checked = 0; checked < kMeasuredAtEachEnd && i < sections; ++i)
        if (!isSectionHidden(i)) {
            ++checked;
            size = size.expandedTo(sectionSizeFromContents(i));
        }
    // The backward pass stops at i, so no section is measured twice. With 15 visible sections, the
    // first pass covers 0 to 9 and the second covers 14 down to 10.
    int last = std::max(i, sections - kMeasuredAtEachEnd);
    for (int j = sections - 1, checked = 0; j >= last && checked < kMeasuredAtEachEnd; --j)
        if (!isSectionHidden(j)) {
            ++checked;
            size = size.expandedTo(sectionSizeFromContents(j));
        }
    return size;
}

}  // namespace owc
