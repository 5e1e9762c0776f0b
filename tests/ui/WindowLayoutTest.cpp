// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

#include "grid/owc/CellText.h"
#include "grid/owc/ColumnMetrics.h"
#include "platform/runtime/Publisher.h"
#include "tests/ui/WindowFixture.h"
#include "ui/GridTabs.h"
#include "ui/LinkLabel.h"

// The window as designed and as drawn: where the controls stand, the links, the captions, the
// grid's columns and the tabs over it.

namespace {

namespace fs = std::filesystem;
using testsupport::EndStatus;
using windowtest::ShownWindowTest;
using windowtest::WindowTest;

// The table holds each control's designed left, top, width and height in units 15 to a pixel, plus
// the caption it should carry; integer division truncates, so the Save button at 120, 5280, 1455,
// 375 must stand at 8, 352, 97, 25.
TEST_F(WindowTest, ControlsStandWhereTheyAreDesigned) {
    struct Placed {
        const char* name;
        int left, top, width, height;
        const char* caption;
    };
    const Placed table[] = {
        {"tbsApps", 120, 0, 10695, 735, nullptr},
        {"fraList", 120, 720, 10695, 4455, nullptr},
        {"cmdSaveChanges", 120, 5280, 1455, 375, "&Save"},
        {"Label3", 120, 5640, 1695, 1095,
         "More &information about other MS Outlook add-ons is available at:"},
        {"Label1", 1800, 5640, 1695, 975,
         "More information about &names, and Name days is available at:"},
        {"Label4", 3840, 5640, 2775, 975, nullptr},
        {"lblUSInfo", 6840, 5640, 1695, 975, nullptr},
        {"lblGreek", 8880, 5640, 1695, 975, nullptr},
        {"lblWebLink", 120, 6600, 1575, 255, nullptr},
        {"Label2", 1800, 6600, 1935, 255, nullptr},
        {"lblFinishVelmora", 3840, 6600, 2775, 255, "Helsinki University Almanac Office. "},
        {"lblMyNameday", 6840, 6600, 1935, 255, nullptr},
        {"lblGreekLinks", 8880, 6600, 1575, 255, nullptr},
        {"optMyCalendar", 120, 6960, 2295, 255, "&My calendar"},
        {"optChooseCalendar", 2400, 6960, 2295, 255, "C&hoose calendar ..."},
        {"lblYear", 5040, 6960, 855, 255, "&Year"},
        {"cmbYear", 6000, 6960, 1935, 360, nullptr},
        {"picBackground", 120, 7440, 8925, 255, nullptr},
        {"picForeGround", 120, 7440, 15, 240, nullptr},
        {"CancelButton", 6480, 7800, 1215, 375, "&Cancel"},
        {"OKButton", 7800, 7800, 1215, 375, "&OK"},
    };
    frmCreateNames form;
    EXPECT_EQ(form.windowTitle(), "Create Name Days");
    EXPECT_EQ(form.size(), QSize(10920 / 15, 8280 / 15));
    EXPECT_EQ(form.font().pointSizeF(), 9.75);
    for (const Placed& p : table) {
        SCOPED_TRACE(p.name);
        auto* control = form.findChild<QWidget*>(p.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
        // A null caption skips the text check, as for the combo box and the picture boxes, which
        // have no caption of their own.
        if (!p.caption)
            continue;
        // Reading the "text" property lets labels, buttons and radio buttons share one check; an
        // ampersand stays in the text as the mnemonic marker.
        QString text = control->property("text").toString();
        EXPECT_EQ(text.toStdString(), p.caption);
    }
    EXPECT_TRUE(form.optMyCalendar->isChecked());
    EXPECT_EQ(form.cmbYear->currentText(), "Combo1");
    EXPECT_TRUE(form.cmbYear->isEditable());
}

TEST_F(WindowTest, LinksLookLikeLinksAndOpenTheirAddresses) {
    frmCreateNames form;
    std::vector<std::string> opened;
    for (const char* name :
         {"lblWebLink", "Label2", "lblFinishVelmora", "lblMyNameday", "lblGreekLinks"}) {
        SCOPED_TRACE(name);
        auto* link = form.findChild<QLabel*>(name);
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->font().pointSizeF(), 8.25);
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(link->foregroundRole(), QPalette::Highlight);
        // Each click goes through the fixture's launcher, which records the address instead of
        // opening it.
        QTest::mouseClick(link, Qt::LeftButton);
    }
    // Five clicks must give five recorded addresses, and the set check proves that no two links
    // share one.
    ASSERT_EQ(desktop.launcher->opened.size(), 5u);
    std::set<std::string> distinct(desktop.launcher->opened.begin(),
                                   desktop.launcher->opened.end());
    EXPECT_EQ(distinct.size(), 5u);
    // The third link clicked is lblFinishVelmora, so the third address recorded belongs to it.
    EXPECT_TRUE(desktop.launcher->opened[2].ends_with("/kalenteri.html"));
    for (const auto& url : desktop.launcher->opened)
        EXPECT_TRUE(url.starts_with("https://"));
}

TEST_F(WindowTest, ALinkThatCannotBeOpenedIsReported) {
    frmCreateNames form;
    // With the launcher failing, the click's error path runs; EndStatus runs the click and returns
    // the status the program ends with.
    desktop.launcher->failing = true;
    auto status = EndStatus(
        [&] { QTest::mouseClick(form.findChild<QLabel*>("lblWebLink"), Qt::LeftButton); });
    EXPECT_EQ(status, 1);
    EXPECT_NE(LastMessage().find("Sub routine : subGotoWeb"), std::string::npos);
    // The message names the routine and the address that could not be opened, in lines joined by
    // CR LF.
    EXPECT_NE(LastMessage().find("This error has occured: :\r\nOpening " +
                                 std::string(publisher::kWebSite) + "\r\n"),
              std::string::npos)
        << LastMessage();
}

TEST_F(WindowTest, CaptionsStayInsideTheirBoxesAndClearOfTheirNeighbours) {
    frmCreateNames form;
    struct Caption {
        const char* label;
        const char* nextColumn;  // the label whose column follows, if any
    };
    const Caption labels[] = {{"Label3", "Label1"},
                              {"Label1", "Label4"},
                              {"Label4", "lblUSInfo"},
                              {"lblUSInfo", "lblGreek"},
                              {"lblGreek", nullptr}};
    // The links' letters begin below the top of their boxes by the font's ascent less its
    // capital height; a caption's last line may end above that.
    QFontMetrics link(form.lblWebLink->font());
    // The links' top letters sit below the box top by ascent less cap height; with lblWebLink at y
    // 440 and, say, ascent 13 and cap height 9, linkLetters is 444.
    const int linkLetters = form.lblWebLink->y() + link.ascent() - link.capHeight();
    const QRect save = form.cmdSaveChanges->geometry();
    for (const Caption& c : labels) {
        SCOPED_TRACE(c.label);
        auto* label = form.findChild<QLabel*>(c.label);
        // contentsRect is in the label's own coordinates; moving it by the label's position lets
        // it be compared with the other controls' geometry.
        QRect room = label->contentsRect().translated(label->pos());
        QFontMetrics metrics(label->font());
        // Wrapping in the room with the label's own alignment gives where the lines are really
        // drawn; TextShowMnemonic keeps the ampersand from taking width.
        QRect text = metrics.boundingRect(
            room, Qt::TextWordWrap | Qt::TextShowMnemonic | label->alignment(), label->text());
        EXPECT_TRUE(room.contains(text)) << "the whole caption is drawn";
        // Subtracting the descent gives the last line's baseline, so descenders may dip lower but
        // the letters must end above the links.
        EXPECT_LT(text.bottom() - metrics.descent(), linkLetters) << "above the links";
        // Only a caption reaching left of Save's right edge (8 + 97 - 1 = 104) must clear it:
        // Label3 at x 8 must start at 378 or lower, since Save's bottom is 352 + 25 - 1 = 376,
        // while Label1 at x 120 is exempt.
        if (text.left() <= save.right()) {
            EXPECT_GE(text.top(), save.bottom() + 2) << "clear of the Save button";
        }
        if (c.nextColumn) {
            // A 4-pixel gap must remain before the next column; Label3's text must end by x 116,
            // because Label1 starts at 120.
            EXPECT_LE(text.right() + 4, form.findChild<QWidget*>(c.nextColumn)->x());
        }
    }
    for (QWidget* control : std::initializer_list<QWidget*>{
             form.lblWebLink, form.Label2, form.lblFinishVelmora, form.lblMyNameday,
             form.lblGreekLinks, form.optMyCalendar, form.optChooseCalendar, form.lblYear,
             form.cmdSaveChanges, form.CancelButton, form.OKButton}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // A size hint wider than the control would mean its caption or indicator is clipped.
        EXPECT_LE(control->sizeHint().width(), control->width());
    }
}

TEST_F(WindowTest, LinksUnderlineTheirWordsOnly) {
    // Words drops leading and trailing blanks, full stops and brackets, so ". " leaves nothing to
    // underline.
    const std::pair<const char*, const char*> captions[] = {
        {"Helsinki University Almanac Office. ", "Helsinki University Almanac Office"},
        {"names.example", "names.example"},
        {" (www.example.gr) ", "www.example.gr"},
        {". ", ""},
    };
    for (const auto& [caption, words] : captions)
        EXPECT_EQ(LinkLabel::Words(caption).toStdString(), words) << caption;

    // As drawn: the underline stops where the words end.
    frmCreateNames form;
    LinkLabel* link = form.lblFinishVelmora;
    QImage drawn(link->size(), QImage::Format_RGB32);
    // Rendering into an image checks the pixels the label really paints, not only the font's
    // underline flag.
    link->render(&drawn);
    QFontMetrics metrics(link->font());
    int wordsEnd = metrics.horizontalAdvance(LinkLabel::Words(link->text()));
    int textEnd = metrics.horizontalAdvance(link->text());
    // The top-right pixel is taken as the paper colour, since the caption ends well before the
    // label's 185-pixel width and draws nothing at the top.
    const QColor paper = drawn.pixelColor(drawn.width() - 1, 0);
    auto inked = [&](int y, int from, int to) {
        int count = 0;
        for (int x = from; x < to; ++x)
            count += drawn.pixelColor(x, y) != paper ? 1 : 0;
        return count;
    };
    // The underline is the row below the baseline inked almost all along the words.
    int underline = -1;
    // Rows are scanned from the baseline down; the first row inked on more than three quarters of
    // the words' width is the underline, for example more than 120 of 160 pixels.
    for (int y = metrics.ascent(); y < drawn.height() && underline < 0; ++y)
        if (inked(y, 0, wordsEnd) > wordsEnd * 3 / 4)
            underline = y;
    ASSERT_GE(underline, 0) << "the words are underlined";
    // Starting 2 pixels past the words keeps antialiasing at the last letter's edge from being
    // counted as underline.
    EXPECT_EQ(inked(underline, wordsEnd + 2, textEnd + 2), 0) << "the full stop and blank are not";
}

// The pixels a cell's text may take before the view cuts it short, as Qt's item views draw.
int TextRoom(QTableView* table, int column) {
    // Qt's item views keep a focus frame margin plus one pixel on each side and one more pixel:
    // with a margin of 2, a 100-pixel column leaves 100 - 6 - 1 = 93.
    int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    return table->columnWidth(column) - 2 * margin - 1;
}

TEST_F(ShownWindowTest, ShippedListsShowTheirHeadingsAndNamesWhole) {
    // Every shipped list is copied into the program folder, so the test sees the same lists an
    // installation does.
    for (const auto& file : fs::directory_iterator(fs::path(NAMEDAYS_SOURCE_DIR) / "data/lists"))
        fs::copy_file(file.path(), desktop.paths->program / file.path().filename());
    LoadOrFail();
    Show();
    QTableView* cells = Cells();
    auto* frozen = window->findChild<QTableView*>("frozenRows");
    auto& sheet = *window->objList->CurrSheet;
    ASSERT_GE(window->tbsApps->count(), 13);
    for (int tab = 0; tab < window->tbsApps->count(); ++tab) {
        SCOPED_TRACE(window->tbsApps->tabText(tab).toStdString());
        window->tbsApps->setCurrentIndex(tab);
        // Processing events lets the tab change fill the sheet and resize the columns before
        // anything is measured.
        QCoreApplication::processEvents();
        int columns = cells->model()->columnCount();
        int shown = 0;
        for (int c = 0; c < columns; ++c)
            shown += cells->columnWidth(c);
        EXPECT_LE(shown, cells->viewport()->width()) << "every shown column stays in view";
        // Rows run from the headings in row 1 while column 1 has content, but never past 1000
        // rows.
        for (int row = 1; row <= 1000 && sheet.HasContent(row, 1); ++row) {
            for (int c = 0; c < columns; ++c) {
                // The sheet counts columns from 1 and the view from 0, hence c + 1.
                std::string text = owc::CellText(sheet.ValueAt(row, c + 1));
                QFontMetricsF drawn(owc::FontOf(sheet.StyleAt(row, c + 1)));
                bool whole = drawn.horizontalAdvance(QString::fromStdString(text)) <=
                             TextRoom(row == 1 ? frozen : cells, c);
                // Headings and every column but the third, the names, must always fit whole.
                if (row == 1 || c != 2) {
                    EXPECT_TRUE(whole) << text;
                    continue;
                }
                // Only a names text too long for the room beside the other columns is cut
                // short, and then its tooltip has it whole.
                QVariant tip = cells->model()->index(row - 2, c).data(Qt::ToolTipRole);
                if (whole) {
                    EXPECT_TRUE(tip.isNull()) << text;
                } else {
                    EXPECT_EQ(tip.toString().toStdString(), text);
                }
            }
        }
    }
}

TEST_F(ShownWindowTest, TabsStandOnTheGridAndAClickAboveATabChoosesIt) {
    WriteList("A", {"1.2\tAnna\t"});
    WriteList("B", {"2.3\tBert\t"});
    LoadOrFail();
    Show();
    auto* tabs = static_cast<GridTabs*>(window->tbsApps);
    for (int i = 0; i < tabs->count(); ++i) {
        // DrawnTabRect is in tab bar coordinates; moving it by the bar's position puts it in the
        // same coordinates as the grid's frame.
        QRect drawn = tabs->DrawnTabRect(i).translated(tabs->pos());
        // Together with the next check, the drawn tab's bottom must lie within 2 pixels of the
        // grid's top either way.
        EXPECT_GE(drawn.bottom() + 2, window->fraList->y()) << "no gap to the grid";
        EXPECT_LE(drawn.bottom(), window->fraList->y() + 2);
        // A drawn tab lower than the strip leaves empty space above it, which the click below
        // relies on.
        EXPECT_LT(drawn.height(), tabs->height());
    }
    QRect second = tabs->DrawnTabRect(1);
    // A click at y 2 lands above the drawn tab, but GridTabs makes every tab's size hint as high
    // as the strip, so the click still chooses the tab.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint(second.center().x(), 2));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The second tab holds list B, so its first name row shows Bert.
    EXPECT_EQ(Cell("C2"), "Bert");
}

}  // namespace
