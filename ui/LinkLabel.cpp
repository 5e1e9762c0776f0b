// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/LinkLabel.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

// Where the words of a caption begin and end (one past their last character).
std::pair<qsizetype, qsizetype> WordSpan(const QString& caption) {
    // Both ends move inward past anything that is not a letter or digit, so "Visit us." gives {0,
    // 8} and leaves the full stop out. A caption with no letter or digit, such as "...", gives {3,
    // 3}: an empty span at the end, and paintEvent then draws the whole caption in its first,
    // plain run.
    qsizetype begin = 0, end = caption.size();
    while (begin < end && !caption[begin].isLetterOrNumber())
        ++begin;
    while (end > begin && !caption[end - 1].isLetterOrNumber())
        --end;
    return {begin, end};
}

// Shows a LinkLabel to assistive tools with the Link role, a linked state, a press action and its
// address as description and value.
class LinkAccessible : public QAccessibleWidget {
  public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        auto* link = static_cast<LinkLabel*>(widget());
        switch (t) {
            case QAccessible::Name:
                // An explicitly set accessible name wins. Otherwise the name is only the caption's
                // words, so blanks and punctuation around them are not read out.
                return link->accessibleName().isEmpty() ? LinkLabel::Words(link->text())
                                                        : link->accessibleName();
            case QAccessible::Description:
            case QAccessible::Value:
                // Description and value both give the address, converted from the std::string.
                return QString::fromStdString(link->Url());
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The linked flag is added on top of whatever state the base interface reports.
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override {
        // The press action comes first, ahead of the base widget's actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        // Pressing goes through Activate, the same path as a click or a key, so clicked is emitted
        // with the address.
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->Activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt asks each installed factory for an interface. Returning nullptr for anything other than a
// LinkLabel widget leaves those objects to other factories and to Qt's defaults.
QAccessibleInterface* LinkInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("LinkLabel") && object && object->isWidgetType())
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent, const char* name, const char* caption, std::string url)
    : QLabel(QString::fromUtf8(caption), parent), url_(std::move(url)) {
    setObjectName(name);
    // The whole font is underlined here; paintEvent draws the runs before and after the words with
    // a copy that has the underline turned off.
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    // paintEvent takes its pen from the foreground role, so the caption is drawn in the palette's
    // highlight colour.
    setForegroundRole(QPalette::Highlight);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // StrongFocus lets both Tab and a click give the label the keyboard, and a label buddy can
    // hand it focus too.
    setFocusPolicy(Qt::StrongFocus);
    // A function-local static is initialised only once, so the factory is installed by the first
    // LinkLabel built and never again. The comma expression only supplies a bool to hold.
    static const bool installed = (QAccessible::installFactory(LinkInterface), true);
    (void)installed;
}

void LinkLabel::Activate() {
    Q_EMIT clicked(url_);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    // KeypadModifier is the only modifier allowed, so Enter on the keypad still counts, while
    // Ctrl+Enter or Shift+Space does not activate.
    bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (plain) {
                Activate();
                return;
            }
            break;
        default:
            break;
    }
    // Modified activation keys and every other key go to QLabel's own handling.
    QLabel::keyPressEvent(event);
}

QString LinkLabel::Words(const QString& caption) {
    // Words is also the fallback accessible name, so the name and the underline cover the same
    // span.
    auto [begin, end] = WordSpan(caption);
    return caption.mid(begin, end - begin);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release inside the label activates it, so pressing and then dragging off
    // the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Activate();
}

// The caption in three runs, the words underlined, what stands around them not.
void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QFont plain = font();
    plain.setUnderline(false);
    const QString caption = text();
    auto [begin, end] = WordSpan(caption);
    // For example, "Visit us." splits into "", "Visit us" and "."; only the middle run uses the
    // underlined font.
    const std::pair<QString, const QFont*> runs[] = {{caption.left(begin), &plain},
                                                     {caption.mid(begin, end - begin), &font()},
                                                     {caption.mid(end), &plain}};
    QRectF area = contentsRect();
    // drawText at a point places the baseline there, so the first line's baseline sits one ascent
    // below the top of the contents.
    QPointF at(area.left(), area.top() + QFontMetricsF(font()).ascent());
    for (const auto& [run, runFont] : runs) {
        if (run.isEmpty())
            continue;
        painter.setFont(*runFont);
        painter.drawText(at, run);
        // Each run starts where the last one ended, so the three runs read as one caption.
        // Afterwards at.x() is the right end of the drawn text.
        at.rx() += QFontMetricsF(*runFont).horizontalAdvance(run);
    }
    if (hasFocus()) {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        // The focus frame covers the drawn text, not the whole label: its width runs to the text's
        // end and its height is one line. It is widened by a pixel on each side and clipped to the
        // widget.
        frame.rect =
            QRectF(area.left(), area.top(), at.x() - area.left(), QFontMetricsF(font()).height())
                .toAlignedRect()
                .adjusted(-1, 0, 1, 0)
                .intersected(rect());
        frame.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }
}
