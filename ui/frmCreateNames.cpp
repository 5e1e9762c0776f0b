// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frmCreateNames.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabBar>

#include <algorithm>
#include <utility>

#include "grid/FormControls.h"
#include "platform/desktop/Twips.h"
#include "platform/runtime/Publisher.h"
#include "services/modErroHandling.h"
#include "ui/GridTabs.h"
#include "ui/LinkLabel.h"
#include "ui/WindowAccessible.h"

// The designed window: its controls placed in twips, the list keys, and the connections to
// the handlers. Start-up, the handlers and the create run have files of their own.

using modErroHandling::Reported;
using modErroHandling::Step;

using desktop::TwipsToPixels;

namespace {

// Point sizes of the window's font and of the links' font.
constexpr double kWindowPoints = 9.75;
constexpr double kLinkPoints = 8.25;
constexpr const char* kFontName = "Tahoma";

// Where Tahoma is missing, a condensed face keeps the designed captions inside their boxes.
QFont DesignFont(double points, bool underline = false) {
    QFont font;
    // The families are tried in this order, so the condensed faces are used only where Tahoma is
    // absent.
    font.setFamilies({kFontName, "DejaVu Sans Condensed", "Liberation Sans Narrow"});
    font.setPointSizeF(points);
    font.setUnderline(underline);
    return font;
}

template <class Control>
Control* Named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    return control;
}

QFrame* Box(QWidget* parent, const char* name, QColor colour) {
    auto* box = Named<QFrame>(parent, name);
    box->setFrameShape(QFrame::NoFrame);
    // With auto-fill on, the palette's Window colour paints the whole frame. This is how the
    // progress track and its fill are drawn as plain coloured boxes.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    return box;
}

LinkLabel* Link(QWidget* parent, const char* name, const char* caption, const char* url) {
    auto* link = new LinkLabel(parent, name, caption, url);
    // This font replaces the one LinkLabel's constructor set, giving the links their own smaller
    // size, still underlined.
    link->setFont(DesignFont(kLinkPoints, true));
    return link;
}

QLabel* Text(QWidget* parent, const char* name, const char* text) {
    auto* label = Named<QLabel>(parent, name);
    label->setText(QString::fromUtf8(text));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Label3's box reaches into Label1's column and up under the Save button: its text keeps a
// gutter before that column and a little room below the button. Its box is higher than the
// others', so it still holds the whole text.
void KeepClear(QLabel* label, const QWidget* next, const QWidget* above) {
    constexpr int kGutterPixels = 5;
    constexpr int kRoomPixels = 2;
    // How far the label's right edge, plus the gutter, reaches past the start of the next column.
    // If the label's last pixel column is 120 and the next control starts at 120, reach is 120 + 1
    // + 5 − 120 = 6.
    int reach = label->geometry().right() + 1 + kGutterPixels - next->x();
    // The same sum downwards: if the button's last row is 377 and the label starts at 376, under
    // is 377 + 1 + 2 − 376 = 4.
    int under = above->geometry().bottom() + 1 + kRoomPixels - label->y();
    // Negative values mean there is already enough room, so they become no margin at all.
    label->setContentsMargins(0, std::max(0, under), std::max(0, reach), 0);
}

}  // namespace

void PlaceInTwips(QWidget* control, int left, int top, int width, int height) {
    // The designed twips are kept as properties, so TwipsWidth and the others can read them back
    // without pixel rounding. The progress percentage depends on this.
    control->setProperty("twipsLeft", left);
    control->setProperty("twipsTop", top);
    control->setProperty("twipsWidth", width);
    control->setProperty("twipsHeight", height);
    // A pixel size of at least 1 keeps a control sized in only a few twips, such as the fill at
    // its start, from vanishing.
    control->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(1, TwipsToPixels(width)),
                         std::max(1, TwipsToPixels(height)));
}

int frmCreateNames::TwipsWidth(const QWidget* control) {
    // For a control that never went through PlaceInTwips, the missing property reads as 0.
    return control->property("twipsWidth").toInt();
}
int frmCreateNames::TwipsHeight(const QWidget* control) {
    return control->property("twipsHeight").toInt();
}
int frmCreateNames::TwipsLeft(const QWidget* control) {
    return control->property("twipsLeft").toInt();
}
int frmCreateNames::TwipsTop(const QWidget* control) {
    return control->property("twipsTop").toInt();
}

// ---- the designed window ----

frmCreateNames::frmCreateNames(QWidget* parent)
    : QWidget(parent), Controls(std::make_unique<grid::FormControls>()) {
    // The factory is installed before any control exists, and only the first window actually
    // installs it.
    assistive::InstallWindowInterfaces();
    setObjectName("frmCreateNames");
    setWindowTitle("Create Name Days");
    setFont(DesignFont(kWindowPoints));
    setFixedSize(TwipsToPixels(10920), TwipsToPixels(8280));
    // The order matters: BuildLinks makes texts built in BuildControls the links' buddies.
    // BuildProgressAndButtons sets the Save button made there. Connect and Describe need every
    // control to exist.
    BuildControls();
    BuildLinks();
    BuildCalendarChoice();
    BuildProgressAndButtons();
    BuildListKeys();
    Connect();
    Describe();
}

QString frmCreateNames::Translated(const char* source) {
    // Uses "frmCreateNames" as the translation context for every text it looks up.
    return QCoreApplication::translate("frmCreateNames", source);
}

// Names and descriptions for assistive tools where a control's caption does not say it all.
void frmCreateNames::Describe() {
    cmbYear->setAccessibleName(Translated("Year"));
    cmbYear->setAccessibleDescription(Translated("The year whose dates the appointments get"));
    optMyCalendar->setAccessibleDescription(Translated("Writes into your default calendar"));
    optChooseCalendar->setAccessibleDescription(
        Translated("Lets you pick the calendar to write into"));
    lblTarget->setAccessibleName(Translated("Target calendar"));
    picBackground->setAccessibleName(Translated("Progress"));
    picBackground->setAccessibleDescription(
        Translated("How much of the list has been written into the calendar"));
}

frmCreateNames::~frmCreateNames() = default;

void frmCreateNames::BuildControls() {
    tbsApps = Named<GridTabs>(this, "tbsApps");
    tbsApps->addTab("Tab1");
    tbsApps->addTab("Tab2");
    tbsApps->setExpanding(false);
    tbsApps->setUsesScrollButtons(true);
    // The strip is 735 twips high and the frame starts at 720, so the tabs overlap the frame's top
    // edge by 15 twips and sit on it.
    PlaceInTwips(tbsApps, 120, 0, 10695, 735);

    fraList = Named<QFrame>(this, "fraList");
    // This frame only marks where the grid goes, and WindowInterface hides it from assistive
    // tools.
    fraList->setFrameShape(QFrame::StyledPanel);
    PlaceInTwips(fraList, 120, 720, 10695, 4455);

    cmdSaveChanges = Named<QPushButton>(this, "cmdSaveChanges");
    cmdSaveChanges->setText("&Save");
    PlaceInTwips(cmdSaveChanges, 120, 5280, 1455, 375);

    Label3 =
        Text(this, "Label3", "More &information about other MS Outlook add-ons is available at:");
    PlaceInTwips(Label3, 120, 5640, 1695, 1095);
    Label1 = Text(this, "Label1", "More information about &names, and Name days is available at:");
    PlaceInTwips(Label1, 1800, 5640, 1695, 975);
    Label4 = Text(this, "Label4",
                  "&Finnish name days come from the Helsinki University Almanac Office. All "
                  "Finnish and Finland-Swedish names at:");
    PlaceInTwips(Label4, 3840, 5640, 2775, 975);
    lblUSInfo = Text(this, "lblUSInfo", "&US and Canadian name days, and how to celebrate them:");
    PlaceInTwips(lblUSInfo, 6840, 5640, 1695, 975);
    lblGreek = Text(this, "lblGreek", "The &Greek name list is kindly supplied by:");
    PlaceInTwips(lblGreek, 8880, 5640, 1695, 975);
    // KeepClear reads the geometry of Label1 and the Save button, so it runs only after both are
    // placed.
    KeepClear(Label3, Label1, cmdSaveChanges);
}

void frmCreateNames::BuildLinks() {
    lblWebLink = Link(this, "lblWebLink", publisher::kWebSiteCaption, publisher::kWebSite);
    PlaceInTwips(lblWebLink, 120, 6600, 1575, 255);
    Label2 = Link(this, "Label2", publisher::kNameLookupCaption, publisher::kNameLookupSite);
    PlaceInTwips(Label2, 1800, 6600, 1935, 255);
    lblFinishVelmora = Link(this, "lblFinishVelmora", publisher::kFinnishAlmanacCaption,
                            publisher::kFinnishAlmanacPage);
    PlaceInTwips(lblFinishVelmora, 3840, 6600, 2775, 255);
    lblMyNameday = Link(this, "lblMyNameday", publisher::kNorthAmericanCaption,
                        publisher::kNorthAmericanNameDays);
    PlaceInTwips(lblMyNameday, 6840, 6600, 1935, 255);
    lblGreekLinks =
        Link(this, "lblGreekLinks", publisher::kGreekCaption, publisher::kGreekNameDays);
    PlaceInTwips(lblGreekLinks, 8880, 6600, 1575, 255);
    // Each text above a link names it, and its accelerator gives it the keyboard.
    const std::pair<QLabel*, LinkLabel*> named[] = {{Label3, lblWebLink},
                                                    {Label1, Label2},
                                                    {Label4, lblFinishVelmora},
                                                    {lblUSInfo, lblMyNameday},
                                                    {lblGreek, lblGreekLinks}};
    // The ampersand accelerator in each text then moves the keyboard to its link, which accepts
    // focus by StrongFocus.
    for (const auto& [label, link] : named)
        label->setBuddy(link);
}

void frmCreateNames::BuildCalendarChoice() {
    optMyCalendar = Named<QRadioButton>(this, "optMyCalendar");
    optMyCalendar->setText("&My calendar");
    // The button is checked before Connect runs, so no handler fires while the window is being
    // built.
    optMyCalendar->setChecked(true);
    PlaceInTwips(optMyCalendar, 120, 6960, 2295, 255);
    optChooseCalendar = Named<QRadioButton>(this, "optChooseCalendar");
    optChooseCalendar->setText("C&hoose calendar ...");
    PlaceInTwips(optChooseCalendar, 2400, 6960, 2295, 255);

    lblYear = Text(this, "lblYear", "&Year");
    lblYear->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PlaceInTwips(lblYear, 5040, 6960, 855, 255);
    cmbYear = Named<QComboBox>(this, "cmbYear");
    cmbYear->setEditable(true);
    // Text typed into the year box is never added to its item list.
    cmbYear->setInsertPolicy(QComboBox::NoInsert);
    cmbYear->setEditText("Combo1");
    PlaceInTwips(cmbYear, 6000, 6960, 1935, 360);
    lblYear->setBuddy(cmbYear);

    // Below the progress bar, as far as the buttons.
    lblTarget = Named<QLabel>(this, "lblTarget");
    lblTarget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Plain text keeps a calendar name from being read as rich text.
    lblTarget->setTextFormat(Qt::PlainText);
    PlaceInTwips(lblTarget, 120, 7800, 6255, 375);
}

void frmCreateNames::BuildProgressAndButtons() {
    picBackground = Box(this, "picBackground", QColor(128, 128, 255));
    PlaceInTwips(picBackground, 120, 7440, 8925, 255);
    picForeGround = Box(this, "picForeGround", QColor(0, 255, 0));
    // The fill starts 15 twips wide and 15 twips lower than the track, at the same position. raise
    // puts it above the track so it is drawn over it.
    PlaceInTwips(picForeGround, 120, 7440, 15, 240);
    picForeGround->raise();

    // Enter anywhere outside the grid is OK; on a focused button it presses that button.
    CancelButton = Named<QPushButton>(this, "CancelButton");
    CancelButton->setText("&Cancel");
    // autoDefault lets a focused button take Enter; OK stays the default for every other focus.
    CancelButton->setAutoDefault(true);
    PlaceInTwips(CancelButton, 6480, 7800, 1215, 375);
    OKButton = Named<QPushButton>(this, "OKButton");
    OKButton->setText("&OK");
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    PlaceInTwips(OKButton, 7800, 7800, 1215, 375);
    cmdSaveChanges->setAutoDefault(true);
}

// Ctrl+PgDn and Ctrl+Tab go to the next list, Ctrl+PgUp and Ctrl+Shift+Tab to the one
// before, from anywhere in the window, the grid included; both ends wrap around.
void frmCreateNames::BuildListKeys() {
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
    };
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        // WindowShortcut makes the keys work with focus anywhere in the window, the grid included.
        shortcut->setContext(Qt::WindowShortcut);
        // The step is copied into the lambda, so each shortcut keeps its own direction.
        connect(shortcut, &QShortcut::activated, this, [this, by = step] { StepList(by); });
    }
}

void frmCreateNames::StepList(int by) {
    int count = tbsApps->count();
    // With fewer than two lists, or with the strip disabled, the keys do nothing.
    if (count < 2 || !tbsApps->isEnabled())
        return;
    // Adding count keeps the left operand non-negative, because % on a negative number gives a
    // negative result in C++. With 2 tabs, index 0 and by −1, (0 − 1 + 2) % 2 = 1, so the first
    // list wraps to the last.
    tbsApps->setCurrentIndex((tbsApps->currentIndex() + by + count) % count);
}

void frmCreateNames::Connect() {
    for (LinkLabel* link : {lblWebLink, Label2, lblFinishVelmora, lblMyNameday, lblGreekLinks})
        connect(link, &LinkLabel::clicked, this,
                [this](const std::string& url) { subGotoWeb(url); });
    // Every change of tab, whether by click, key or code, refills the list.
    connect(tbsApps, &QTabBar::currentChanged, this, [this](int) { subFillList(); });
    connect(optMyCalendar, &QRadioButton::toggled, this, [this](bool on) {
        // Start-up calls optMyCalendar_Click directly, inside Form_Load's report; a click that
        // cannot reach the default calendar is reported too, never left to the event loop.
        Step step;
        if (on)
            Reported("optMyCalendar_Click", step, [&] { optMyCalendar_Click(); });
    });
    // clicked, unlike toggled, fires on each user click, even when this option is already checked.
    connect(optChooseCalendar, &QRadioButton::clicked, this, [this] { optChooseCalendar_Click(); });
    connect(cmdSaveChanges, &QPushButton::clicked, this, [this] { cmdSaveChanges_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

std::string frmCreateNames::Caption() {
    return windowTitle().toStdString();
}

void frmCreateNames::SetFocus() {
    activateWindow();
    setFocus();
}

void frmCreateNames::closeEvent(QCloseEvent* event) {
    // The close is always accepted; Form_Unload runs after that.
    event->accept();
    Form_Unload();
}

void frmCreateNames::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter goes to OK only while OK is enabled. Either way the key is used up here.
            if (OKButton->isEnabled())
                OKButton->click();
            return;
        case Qt::Key_Escape:
            CancelButton->click();
            return;
        default:
            // Every other key goes to QWidget's default handling.
            QWidget::keyPressEvent(event);
    }
}
