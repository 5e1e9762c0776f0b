// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/FormControls.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "grid/owc/SpreadsheetView.h"
#include "platform/desktop/Twips.h"

namespace grid {

using desktop::TwipsToPixels;

namespace {

// Wraps the created object and its widget, if it has one, and remembers place and visibility in
// twips, so the getters return what was last set even when there is no widget to show it.
class FormControl : public HostedControl {
  public:
    FormControl(std::shared_ptr<automation::Object> object, QWidget* widget)
        : object_(std::move(object)), widget_(widget) {}

    std::shared_ptr<automation::Object> object() override { return object_; }
    // Each setter stores its own field and then places the widget from all four fields, so
    // Top(100) alone moves it using the current left, width and height.
    void Top(int16_t twips) override { Place(top_, twips); }
    void Left(int16_t twips) override { Place(left_, twips); }
    void Height(int16_t twips) override { Place(height_, twips); }
    void Width(int16_t twips) override { Place(width_, twips); }
    // The flag is kept even without a widget, so Visible() reports what the owner asked for.
    void Visible(bool visible) override {
        visible_ = visible;
        if (widget_)
            widget_->setVisible(visible);
    }
    int16_t Top() const override { return top_; }
    int16_t Left() const override { return left_; }
    int16_t Height() const override { return height_; }
    int16_t Width() const override { return width_; }
    bool Visible() const override { return visible_; }

  private:
    // Converts twips to pixels for all four fields on every call; a negative width or height is
    // clamped to zero pixels, while the field keeps the negative value.
    void Place(int16_t& field, int16_t twips) {
        field = twips;
        if (!widget_)
            return;
        widget_->setGeometry(TwipsToPixels(left_), TwipsToPixels(top_),
                             std::max(0, TwipsToPixels(width_)),
                             std::max(0, TwipsToPixels(height_)));
    }

    std::shared_ptr<automation::Object> object_;
    // QPointer turns null when Qt destroys the widget, for example with its container, and the
    // null checks then skip it.
    QPointer<QWidget> widget_;
    // A control added at run time starts hidden, until its owner shows it.
    int16_t top_ = 0, left_ = 0, height_ = 0, width_ = 0;
    bool visible_ = false;
};

}  // namespace

// Only an object that is an owc::Spreadsheet gets a widget, a view created as a Qt child of
// container, so the container owns it. Any other object is wrapped with no widget.
std::shared_ptr<HostedControl> FormControls::Add(const std::string& progId, const std::string& name,
                                                 QWidget* container) {
    std::shared_ptr<automation::Object> object = automation::Objects().CreateObject(progId);
    QWidget* widget = nullptr;
    if (auto spreadsheet = std::dynamic_pointer_cast<owc::Spreadsheet>(object)) {
        widget = new owc::SpreadsheetView(spreadsheet, container);
        widget->setObjectName(QString::fromStdString(name));
        // Hidden to match visible_ starting as false.
        widget->hide();
    }
    return std::make_shared<FormControl>(object, widget);
}

}  // namespace grid
