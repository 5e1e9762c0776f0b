// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTranslator>

#include <map>

#include "tests/ui/WindowFixture.h"
#include "ui/LinkLabel.h"

// The keyboard in the shown window: the list keys, typing, and Tab through the grid.

namespace {

using testsupport::EndStatus;
using windowtest::ShownWindowTest;
using windowtest::WindowTest;
namespace fs = std::filesystem;

// Three lists make three tabs, so moving backward from the first tab wraps round to the last.
TEST_F(ShownWindowTest, ListKeysSwitchTabsFromAnywhereInTheWindow) {
    WriteList("A", {"1.2\tAnna\t"});
    WriteList("B", {"2.3\tBert\t"});
    WriteList("C", {"3.4\tCarl\t"});
    LoadOrFail();
    Show();
    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;  // from the first tab
    };
    const Key keys[] = {
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"Ctrl+PgUp, round to the last", Qt::Key_PageUp, Qt::ControlModifier, 2},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    // Each key is tried with focus in the grid, on Save, in the year's line edit and on the tab
    // bar, which could otherwise take the key themselves.
    const std::pair<const char*, QWidget*> holders[] = {
        {"grid", Cells()},
        {"Save", window->cmdSaveChanges},
        {"year", window->cmbYear->lineEdit()},
        {"tabs", window->tbsApps},
    };
    for (const auto& [where, holder] : holders) {
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(where) + " " + k.name);
            window->tbsApps->setCurrentIndex(0);
            holder->setFocus();
            QTest::keyClick(holder, k.key, k.modifiers);
            EXPECT_EQ(window->tbsApps->currentIndex(), k.tab);
            const char* shown[] = {"Anna", "Bert", "Carl"};
            // C2 is the names cell of the first data row, so it shows which list is loaded.
            EXPECT_EQ(Cell("C2"), shown[k.tab]) << "the grid shows the list of the tab";
        }
    }
    EXPECT_TRUE(desktop.messages->shown.empty()) << LastMessage();
}

TEST_F(ShownWindowTest, TextBeingTypedDoesNotFollowTheKeysIntoAnotherList) {
    WriteList("A", {"1.2\tAnna\t"});
    WriteList("B", {"2.3\tBert\t"});
    LoadOrFail();
    Show();
    QTableView* cells = Cells();
    ASSERT_NE(cells, nullptr);
    QModelIndex c2 = cells->model()->index(0, 2);
    cells->setCurrentIndex(c2);
    // An editor is opened on C2 and left open with unsaved text when the tab is switched.
    cells->edit(c2);
    auto* editor = cells->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "Typed");
    QTest::keyClick(editor, Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(window->tbsApps->currentIndex(), 1);
    // The editor's deletion is deferred, so posted deletes are flushed before checking that it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cells->viewport()->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(Cell("C2"), "Bert");
    QTest::keyClick(cells, Qt::Key_PageUp, Qt::ControlModifier);
    // Anna comes back on tab 0, so "Typed" was never committed to the list.
    EXPECT_EQ(Cell("C2"), "Anna") << "switching tabs drops what was not saved";
}

TEST_F(ShownWindowTest, TabGoesFromTheTabsThroughTheDataCellsToSave) {
    WriteList("Names", {"1.2\tAnna\t"});
    LoadOrFail();
    Show();
    window->tbsApps->setFocus();
    std::vector<std::string> visited;
    // At most ten presses, so a Tab chain that never reaches Save ends the loop instead of
    // hanging.
    for (int i = 0; i < 10 && !window->cmdSaveChanges->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (Cells()->hasFocus())
            visited.push_back(Selected());
    }
    // With one list line the path covers the loaded row 2 and row 3 below it, columns A to C only;
    // row 1 and column D are not on it.
    EXPECT_EQ(visited, (std::vector<std::string>{"$A$2", "$B$2", "$C$2", "$A$3", "$B$3", "$C$3"}));
    EXPECT_TRUE(window->cmdSaveChanges->hasFocus());
    // Shift+Tab from Save goes back into the grid; from A2, the first cell on the path, it leaves
    // the grid for the tabs.
    QTest::keyClick(window->cmdSaveChanges, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Cells()->hasFocus());
    window->objList->SelectCell("A2");
    QTest::keyClick(Cells(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(window->tbsApps->hasFocus());
}

// Tab reaches the five links after Save, each shows that it has the keyboard, and Enter or
// Space opens its address.
TEST_F(ShownWindowTest, TabReachesTheLinksAndEnterOrSpaceOpensThem) {
    WriteList("Names", {"1.2\tAnna\t"});
    LoadOrFail();
    Show();
    window->cmdSaveChanges->setFocus();
    // Return, keypad Enter and Space are spread over the links so each opening key is tried.
    const std::pair<LinkLabel*, Qt::Key> links[] = {
        {window->lblWebLink, Qt::Key_Return},      {window->Label2, Qt::Key_Space},
        {window->lblFinishVelmora, Qt::Key_Enter}, {window->lblMyNameday, Qt::Key_Space},
        {window->lblGreekLinks, Qt::Key_Return},
    };
    for (const auto& [link, key] : links) {
        SCOPED_TRACE(link->objectName().toStdString());
        // The link is grabbed before it gets focus, so a drawn focus mark makes the two pictures
        // differ.
        QImage before = link->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(link->hasFocus());
        EXPECT_NE(link->grab().toImage(), before) << "the focus is drawn";
        desktop.launcher->opened.clear();
        QTest::keyClick(link, key);
        // Exactly one address is opened, the link's own.
        EXPECT_EQ(desktop.launcher->opened, std::vector<std::string>{link->Url()});
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(window->optMyCalendar->hasFocus());
    EXPECT_TRUE(Appointments().empty()) << "Enter on a link is not OK";
}

struct Accelerator {
    QKeySequence key;
    QWidget* control;  // the button, or the label's buddy
};

// The accelerators of every button and every label that names a control; each has one, and
// none has another's.
std::vector<Accelerator> Accelerators(frmCreateNames& window) {
    // Keyed by the accelerator's text, so a second control with the same key fails the emplace and
    // names the first owner.
    std::map<QString, QString> owners;  // accelerator -> control
    std::vector<Accelerator> found;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* label = qobject_cast<QLabel*>(control);
        // A button counts only when it has a caption and sits directly in the window; a label
        // counts only when it has a buddy.
        bool captioned =
            (button && !button->text().isEmpty() && button->parentWidget() == &window) ||
            (label && label->buddy());
        if (!captioned)
            continue;
        QString caption = control->property("text").toString();
        SCOPED_TRACE(control->objectName().toStdString() + ": " + caption.toStdString());
        // The key comes from the '&' in the caption: "&My calendar" gives Alt+M.
        QKeySequence key = QKeySequence::mnemonic(caption);
        EXPECT_FALSE(key.isEmpty()) << "no accelerator";
        QString name = key.toString();
        EXPECT_TRUE(owners.emplace(name, control->objectName()).second)
            << name.toStdString() << " is also " << owners[name].toStdString() << "'s";
        // For a label the accelerator should reach its buddy, so that is what the key is paired
        // with.
        found.push_back({key, label ? label->buddy() : control});
    }
    EXPECT_EQ(found.size(), 11u) << "Save, Cancel, OK, two options, Year and five links";
    return found;
}

// Every caption has an accelerator of its own, and it reaches what it names.
TEST_F(ShownWindowTest, EveryCaptionHasAnAcceleratorOfItsOwn) {
    WriteList("Names", {"1.2\tAnna\t"});
    LoadOrFail();
    Show();
    for (const auto& [key, target] : Accelerators(*window)) {
        // Pressing a push button or Choose calendar runs a handler (a run, a save, the picker), so
        // only focus moves are checked here.
        if (qobject_cast<QPushButton*>(target) || target == window->optChooseCalendar)
            continue;  // pressing those is tested with their handlers
        SCOPED_TRACE(key.toString().toStdString());
        // Focus is put on Save before each key, so focus arriving at the target proves the key
        // moved it.
        window->cmdSaveChanges->setFocus();
        QTest::keySequence(window.get(), key);
        EXPECT_TRUE(target->hasFocus()) << target->objectName().toStdString();
    }
    EXPECT_TRUE(desktop.launcher->opened.empty())
        << "an accelerator chooses a link, Enter opens it";
}

// In every language the program ships, the accelerators stay apart.
TEST_F(WindowTest, EveryTranslationKeepsTheAcceleratorsApart) {
    std::vector<fs::path> translations;
    // Searches NAMEDAYS_PROGRAM_DIR recursively for compiled translations and skips the test when
    // there are none.
    for (const auto& file : fs::recursive_directory_iterator(NAMEDAYS_PROGRAM_DIR))
        if (file.path().extension() == ".qm")
            translations.push_back(file.path());
    if (translations.empty())
        GTEST_SKIP() << "no translation is built";
    for (const fs::path& file : translations) {
        SCOPED_TRACE(file.filename().string());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromStdString(file.string())));
        // The translator is installed before the window is built, so the window's captions are
        // translated. The translator is then removed before it goes out of scope.
        QCoreApplication::installTranslator(&translator);
        frmCreateNames translated;
        // Accelerators does the checking: one key each, none shared, eleven controls in all.
        Accelerators(translated);
        QCoreApplication::removeTranslator(&translator);
    }
}

// Rows copied from a spreadsheet program land in the grid as typed, and Save keeps them.
TEST_F(ShownWindowTest, RowsPastedIntoTheGridAreSaved) {
    WriteList("Family", {"1.2\tAnna\t1980"});
    LoadOrFail();
    Show();
    Cells()->setFocus();
    // The paste starts at A3, the row below the loaded one. Each tab-separated field of a
    // clipboard line goes into its own column.
    window->objList->SelectCell("A3");
    QGuiApplication::clipboard()->setText("3\t7\tJohn Smith\t1965\r\n12\t24\tEva\t\r\n");
    QTest::keyClick(Cells(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_FALSE(EndStatus([&] { window->cmdSaveChanges->click(); })) << LastMessage();
    // Month and day are joined as "month.day" in the file, and Eva's empty birth year is saved as
    // 0.
    EXPECT_EQ(testsupport::ReadBytes(ListFile("Family")),
              "1.2\tAnna\t1980\r\n3.7\tJohn Smith\t1965\r\n12.24\tEva\t0\r\n");
}

}  // namespace
