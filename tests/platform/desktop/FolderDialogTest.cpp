// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/FolderDialog.h"
#include "platform/runtime/Failure.h"

namespace {

using desktop::FolderNode;

// Builds a node from its name, id, choosability, reason and children, leaving the other two fields
// false and empty.
FolderNode Node(const std::string& name, const std::string& id, bool choosable,
                const std::string& reason = "", std::vector<FolderNode> children = {}) {
    return FolderNode{name, id, choosable, false, std::move(children), "", reason};
}

// A childless node with a colour, choosable unless told otherwise.
FolderNode Calendar(const std::string& name, const std::string& id, bool choosable = true,
                    const std::string& reason = "") {
    FolderNode node = Node(name, id, choosable, reason);
    node.color = "#becedd";
    return node;
}

// Calendars of two kinds under their account, then a store with a mail folder; "New
// calendar..." adds one under the account, or is refused.
struct Calendars {
    // Under the account, a choosable calendar and a read-only one; under the store, a choosable
    // folder and a mail folder that holds a choosable calendar.
    std::vector<FolderNode> tree{
        Node("On This Computer", "local", false, "",
             {Calendar("Personal", "system-calendar"),
              Calendar("Birthdays & Anniversaries", "birthdays", false, "read-only")}),
        Node("Velmora store", "/store", false, "",
             {Node("Calendar", "/store/Calendar", true),
              Node("Inbox", "/store/Inbox", false, "mail folder",
                   {Node("Family", "/store/Inbox/Family", true)})}),
    };
    // Each create call's name and the id it was made near, recorded even when it is refused.
    std::vector<std::pair<std::string, std::string>> made;
    bool refuse = false;

    // Without offerNew the request has no name or create callback; with it, create appends the new
    // calendar under the first root and returns its id with the changed tree, or throws when
    // refuse is set.
    desktop::FolderRequest Request(bool offerNew = true) {
        desktop::FolderRequest request{tree, "Calendars"};
        if (!offerNew)
            return request;
        request.newName = "Name Days";
        request.create = [this](const std::string& name, const std::string& near) {
            made.emplace_back(name, near);
            if (refuse)
                throw rt::Failure(58, "A folder named \"" + name + "\" already exists");
            tree[0].children.push_back(Calendar(name, "new-uid"));
            return desktop::NewFolder{"new-uid", tree};
        };
        return request;
    }
};

// Acts on the next modal box of that type once it is up (and on the chooser by its name).
// Should it never come up, whatever modal box is up is closed, so the test fails, not hangs.
template <class Box>
void WhenUp(std::function<void(Box&)> act, const char* name = nullptr) {
    // A modal box runs its own event loop and the call that opens it blocks, so the action has to
    // be armed beforehand: a zero-interval timer polls on each turn of the loop until a matching
    // visible box is up.
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, tries, name] {
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        bool up = box && box->isVisible() && (!name || box->objectName() == name);
        // After 10000 turns without the box, whatever modal widget is up gets closed so the
        // blocking call returns and the test fails rather than hangs.
        if (!up && ++*tries < 10000)
            return;
        timer->stop();
        // deleteLater, since the timer is inside its own timeout handler here.
        timer->deleteLater();
        if (up) {
            act(*box);
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the expected box did not come up";
            other->close();
        }
    });
    timer->start(0);
}

// Runs the chooser; `user` acts on it once it is up.
std::optional<std::string> Choose(const desktop::FolderRequest& request,
                                  std::function<void(QDialog&)> user) {
    // The chooser is found by its object name; once the user action is done, it is rejected if
    // still open so Choose can return.
    WhenUp<QDialog>(
        [user](QDialog& dialog) {
            user(dialog);
            if (dialog.isVisible())
                dialog.reject();
        },
        "PickFolder");
    return desktop::MakeFolderDialog()->Choose(request);
}

QTreeWidget& TreeOf(QDialog& dialog) {
    // Looked up by object name and dereferenced without a check, so the dialog must have this
    // widget.
    return *dialog.findChild<QTreeWidget*>("folderTree");
}

QPushButton& OkOf(QDialog& dialog) {
    return *dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

QTreeWidgetItem* ItemNamed(QTreeWidget& tree, const QString& text) {
    // MatchRecursive reaches nested items; the first exact match wins.
    auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The first choosable folder is current at first; unchoosable items show their reason in
// parentheses, cannot be selected and disable Ok, and Return on a choosable one returns its id.
TEST(FolderDialog, ShowsEveryFolderButLetsOnlyChoosableOnesBeChosen) {
    Calendars calendars;
    auto chosen = Choose(calendars.Request(), [](QDialog& dialog) {
        QTreeWidget& tree = TreeOf(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Calendars");
        ASSERT_NE(tree.currentItem(), nullptr);
        EXPECT_EQ(tree.currentItem()->text(0), "Personal");  // the first that can be chosen
        EXPECT_TRUE(OkOf(dialog).isEnabled());

        QTreeWidgetItem* birthdays = ItemNamed(tree, "Birthdays & Anniversaries (read-only)");
        ASSERT_NE(birthdays, nullptr);
        EXPECT_FALSE(birthdays->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(birthdays->toolTip(0).isEmpty());
        QTreeWidgetItem* inbox = ItemNamed(tree, "Inbox (mail folder)");
        ASSERT_NE(inbox, nullptr);
        EXPECT_FALSE(inbox->flags() & Qt::ItemIsSelectable);
        // A calendar folder inside a mail folder can still be chosen.
        QTreeWidgetItem* inside = ItemNamed(tree, "Family");
        ASSERT_NE(inside, nullptr);
        EXPECT_FALSE(inside->isDisabled());
        tree.setCurrentItem(inside);
        EXPECT_TRUE(OkOf(dialog).isEnabled());
        tree.setCurrentItem(birthdays);
        EXPECT_FALSE(OkOf(dialog).isEnabled());

        tree.setCurrentItem(ItemNamed(tree, "On This Computer"));
        EXPECT_FALSE(OkOf(dialog).isEnabled());
        tree.setCurrentItem(ItemNamed(tree, "Calendar"));
        EXPECT_TRUE(OkOf(dialog).isEnabled());
        QTest::keyClick(&tree, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, "/store/Calendar");
}

// Escape closes the chooser with no choice.
TEST(FolderDialog, CancelGivesNothing) {
    Calendars calendars;
    EXPECT_EQ(Choose(calendars.Request(),
                     [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }),
              std::nullopt);
}

// The new-calendar button exists only when the request can make one.
TEST(FolderDialog, OffersNewCalendarOnlyWhenItCanMakeOne) {
    Calendars calendars;
    for (bool offer : {false, true}) {
        SCOPED_TRACE(offer);
        Choose(calendars.Request(offer), [offer](QDialog& dialog) {
            EXPECT_EQ(dialog.findChild<QPushButton*>("newCalendar") != nullptr, offer);
        });
    }
}

TEST(FolderDialog, NewCalendarOffersItsNameAndSelectsWhatItMade) {
    Calendars calendars;
    auto chosen = Choose(calendars.Request(), [&](QDialog& dialog) {
        QTreeWidget& tree = TreeOf(dialog);
        tree.setCurrentItem(ItemNamed(tree, "On This Computer"));
        // Armed before the click, since clicking opens the input box modally and does not return
        // until it closes.
        WhenUp<QInputDialog>([](QInputDialog& input) {
            EXPECT_EQ(input.textValue(), "Name Days");
            input.accept();
        });
        dialog.findChild<QPushButton*>("newCalendar")->click();
        ASSERT_NE(tree.currentItem(), nullptr);
        EXPECT_EQ(tree.currentItem()->text(0), "Name Days");
        OkOf(dialog).click();
    });
    // create got the proposed name and the id of the selected account node, and the chooser
    // returns the new folder's id.
    EXPECT_EQ(calendars.made,
              (std::vector<std::pair<std::string, std::string>>{{"Name Days", "local"}}));
    EXPECT_EQ(chosen, "new-uid");
}

TEST(FolderDialog, ANewCalendarThatCannotBeMadeIsExplainedAndNothingChanges) {
    Calendars calendars;
    calendars.refuse = true;
    QString warning, title;
    auto chosen = Choose(calendars.Request(), [&](QDialog& dialog) {
        // Both boxes are armed before the click: the name box comes first, then the warning.
        WhenUp<QInputDialog>([](QInputDialog& input) { input.accept(); });
        WhenUp<QMessageBox>([&](QMessageBox& message) {
            warning = message.text();
            title = message.windowTitle();
            message.accept();
        });
        dialog.findChild<QPushButton*>("newCalendar")->click();
        // After the refusal the selection stays on Personal and the account still has its two
        // calendars.
        EXPECT_EQ(TreeOf(dialog).currentItem()->text(0), "Personal");
        EXPECT_EQ(TreeOf(dialog).topLevelItem(0)->childCount(), 2);
        dialog.reject();
    });
    EXPECT_EQ(chosen, std::nullopt);
    // create was called once, the warning carries the failure's text and the box is titled with
    // the program's name.
    EXPECT_EQ(calendars.made.size(), 1u);
    EXPECT_TRUE(warning.contains("already exists")) << warning.toStdString();
    EXPECT_EQ(title, "Outlook Velmora");
}

}  // namespace
