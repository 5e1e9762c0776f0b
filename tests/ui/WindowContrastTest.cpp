// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <map>

#include "grid/owc/Contrast.h"
#include "tests/ui/WindowFixture.h"

// The grid as drawn in a light and in a dark palette: its headings and cells are read by the
// contrast between their text and what stands behind it.

namespace {

using windowtest::ShownWindowTest;

// The colours are set role by role for every colour group. The three Disabled text roles are then
// overridden with mid-grey so disabled text differs from enabled text.
QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53), base(35, 35, 35), text(240, 240, 240);
    for (auto [role, colour] : {std::pair{QPalette::Window, window},
                                {QPalette::WindowText, text},
                                {QPalette::Base, base},
                                {QPalette::AlternateBase, window},
                                {QPalette::Text, text},
                                {QPalette::Button, window},
                                {QPalette::ButtonText, text},
                                {QPalette::ToolTipBase, base},
                                {QPalette::ToolTipText, text},
                                {QPalette::BrightText, Qt::red},
                                {QPalette::Highlight, QColor(42, 130, 218)},
                                {QPalette::HighlightedText, Qt::black},
                                {QPalette::Link, QColor(100, 170, 240)}})
        dark.setColor(role, colour);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    return dark;
}

// Packs a pixel with red in the low byte, green in the next and blue in the third, the form passed
// to owc::ContrastRatio here.
int32_t Encoded(QRgb pixel) {
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

// The contrast of the text in a part of a drawn widget: its background is the colour most of
// the part has, its text the pixel that stands out most from it.
double TextContrast(QWidget* widget, QRect part) {
    // The grab is converted to RGB32 so pixels compare by colour whatever format the grab came in.
    QImage image = widget->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    // The most frequent colour is taken as the background. Only a strictly larger count replaces
    // it, so on a tie the first colour in map order (the lowest QRgb) is kept.
    QRgb background = 0;
    int most = 0;
    for (auto [pixel, count] : counts)
        if (count > most)
            std::tie(background, most) = std::pair{pixel, count};
    // The ratio starts at 1, the ratio of a colour with itself, so a part drawn in one colour
    // scores 1 and fails the 4.5 check.
    double best = 1;
    for (const auto& entry : counts)
        best = std::max(best, owc::ContrastRatio(Encoded(entry.first), Encoded(background)));
    return best;
}

// A parameter of true selects the dark palette and false selects Fusion's standard palette. The
// previous style name and palette are saved in SetUp and put back in TearDown, so later tests see
// the application as it was.
class Contrast : public ShownWindowTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        ShownWindowTest::SetUp();
        style = QApplication::style()->name();
        palette = QApplication::palette();
        // Fusion is used for both palettes so the drawn pixels do not depend on the platform's own
        // style.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(GetParam() ? DarkPalette()
                                            : QApplication::style()->standardPalette());
    }
    void TearDown() override {
        ShownWindowTest::TearDown();
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(palette);
    }

    QString style;
    QPalette palette;
};

TEST_P(Contrast, HeadingsAndCellsReadAgainstTheirBackground) {
    // A name with a space and a birth year, so both the names cell and the birth-year cell of row
    // 0 have text to measure.
    WriteList("Family", {"1.2\tAnna Smith\t1980", "3.4\tBert\t"});
    LoadOrFail();
    Show();
    // NAMEDAYS_SCREENSHOTS names a folder for a picture of the window as tested.
    if (QString folder = qEnvironmentVariable("NAMEDAYS_SCREENSHOTS"); !folder.isEmpty())
        window->grab().save(folder +
                            (GetParam() ? "/window-fusion-dark.png" : "/window-fusion-light.png"));
    QTableView* cells = Cells();
    // The heading row sits in its own frozen table, whose horizontal header carries the column
    // letters. The cells view's vertical header carries the row numbers.
    auto* frozen = window->findChild<QTableView*>("frozenRows");
    ASSERT_NE(frozen, nullptr);
    QHeaderView* letters = frozen->horizontalHeader();
    QHeaderView* numbers = cells->verticalHeader();
    ASSERT_TRUE(letters->isVisible());
    ASSERT_TRUE(numbers->isVisible());
    struct Part {
        const char* what;
        QWidget* widget;
        QRect rect;
    };
    // Gives the rectangle of one header section in the header's own coordinates, across its full
    // height or width depending on orientation.
    auto sectionOf = [](QHeaderView* header, int section) {
        if (header->orientation() == Qt::Horizontal)
            return QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                         header->height());
        return QRect(0, header->sectionViewportPosition(section), header->width(),
                     header->sectionSize(section));
    };
    // Column 0 of the frozen table holds the heading Month and column 3 Birth year. Row 0 of the
    // cells view is grid row 2, which its header section 0 labels.
    const Part parts[] = {
        {"the heading row's Month", frozen->viewport(),
         frozen->visualRect(frozen->model()->index(0, 0))},
        {"the heading row's Birth year", frozen->viewport(),
         frozen->visualRect(frozen->model()->index(0, 3))},
        {"a cell's names", cells->viewport(), cells->visualRect(cells->model()->index(0, 2))},
        {"a cell's birth year", cells->viewport(), cells->visualRect(cells->model()->index(0, 3))},
        {"the column letter A", letters, sectionOf(letters, 0)},
        {"the row number 2", numbers, sectionOf(numbers, 0)},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.what);
        ASSERT_FALSE(part.rect.isEmpty());
        // 4.5:1 is the WCAG minimum contrast for normal-size text.
        EXPECT_GE(TextContrast(part.widget, part.rect), 4.5);
    }
}

std::string PaletteName(const ::testing::TestParamInfo<bool>& palette) {
    return palette.param ? "Dark" : "Light";
}

// Runs the test twice, with false and true, named Light and Dark by PaletteName.
INSTANTIATE_TEST_SUITE_P(Palettes, Contrast, ::testing::Values(false, true), PaletteName);

}  // namespace
