// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowAccessible.h"

#include <QAccessibleWidget>
#include <QFrame>

#include <algorithm>
#include <cmath>

#include "ui/frmCreateNames.h"

namespace assistive {

namespace {

// Gives the window only when the object's direct parent is an frmCreateNames; it gives nullptr for
// a null object or for any other parent.
frmCreateNames* WindowOf(QObject* object) {
    return object ? dynamic_cast<frmCreateNames*>(object->parent()) : nullptr;
}

// Shows the progress track as one ProgressBar control whose value is the share of the track that
// the fill covers.
class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    ProgressAccessible(QWidget* track, frmCreateNames* window)
        : QAccessibleWidget(track, QAccessible::ProgressBar), window_(window) {}

    // Handing out the value interface here is what lets tools query currentValue and its range.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        // The value is read out as a percentage, for example "50%".
        if (t == QAccessible::Value)
            return QString::number(Percent()) + QLatin1Char('%');
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Percent(); }
    // The value is read-only: setting it has no effect.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    int Percent() const {
        // The widths are the twips stored by PlaceInTwips, not pixel widths, so rounding to pixels
        // does not change the percentage.
        return ProgressPercent(frmCreateNames::TwipsWidth(window_->picBackground),
                               frmCreateNames::TwipsWidth(window_->picForeGround));
    }
    frmCreateNames* window_;
};

// The window's children as assistive tools see them: all but the progress bar's fill and the
// empty frame that only marks the grid's place under it.
class WindowInterface : public QAccessibleWidget {
  public:
    explicit WindowInterface(frmCreateNames* window)
        : QAccessibleWidget(window, QAccessible::Window), window_(window) {}

    // Children is rebuilt on every call, so childCount, child and indexOfChild all count over the
    // same filtered list.
    int childCount() const override { return int(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        auto children = Children();
        // An index outside the filtered list gives nullptr.
        return index >= 0 && index < int(children.size()) ? children[size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto children = Children();
        auto found = std::find(children.begin(), children.end(), child);
        return found == children.end() ? -1 : int(found - children.begin());
    }

  private:
    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> children;
        // Walks the base class's own children and drops the fill and the marker frame, keeping the
        // others in their order.
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && child->object() != window_->picForeGround &&
                child->object() != window_->fraList)
                children.push_back(child);
        }
        return children;
    }
    frmCreateNames* window_;
};

// The class name is ignored. The object's type and its place in the window decide which interface
// it gets.
QAccessibleInterface* WindowPart(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<frmCreateNames*>(object))
        return new WindowInterface(window);
    frmCreateNames* window = WindowOf(object);
    // Of the window's children, only the progress track gets an interface here; all others go to
    // other factories.
    if (window && object == window->picBackground)
        return new ProgressAccessible(window->picBackground, window);
    return nullptr;
}

}  // namespace

void InstallWindowInterfaces() {
    // The factory is installed only once per process, however many windows are built.
    static const bool installed = (QAccessible::installFactory(WindowPart), true);
    (void)installed;
}

int ProgressPercent(int trackTwips, int fillTwips) {
    // A zero or negative track width gives 0 instead of dividing by zero. A track without the
    // twips property reads as 0 and lands here.
    if (trackTwips <= 0)
        return 0;
    // For example, a track of 8925 and a fill of 4462 give 49.99, which rounds to 50. The clamp
    // keeps a fill wider than the track at 100 and a negative fill at 0.
    return std::clamp(int(std::lround(100.0 * fillTwips / trackTwips)), 0, 100);
}

}  // namespace assistive
