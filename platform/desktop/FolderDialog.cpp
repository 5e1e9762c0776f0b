// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FolderDialog.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QInputDialog>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/desktop/QtText.h"
#include "platform/runtime/Failure.h"
#include "platform/runtime/Publisher.h"

namespace desktop {

namespace {

// Roles above Qt::UserRole keep the id and the choosable flag apart from the display text and icon
// roles.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kChoosableRole = Qt::UserRole + 2;

// A calendar with a colour of its own shows it; accounts, collections and the store's own
// node (not choosable, with nothing wrong with them) show a folder.
QIcon IconOf(const FolderNode& node) {
    // An empty or malformed colour string gives an invalid QColor and falls through to the other
    // icons. A valid colour wins even for a mail folder.
    if (QColor color(Q(node.color)); color.isValid()) {
        QPixmap swatch(12, 12);
        swatch.fill(color);
        return QIcon(swatch);
    }
    QStyle* style = QApplication::style();
    // The theme's icon is used when the desktop theme has one; otherwise the style's standard icon
    // is used.
    if (node.mail)
        return QIcon::fromTheme("mail-folder-inbox", style->standardIcon(QStyle::SP_DirIcon));
    if (!node.choosable && node.reason.empty())
        return style->standardIcon(QStyle::SP_DirIcon);
    return QIcon::fromTheme("x-office-calendar",
                            style->standardIcon(QStyle::SP_FileDialogDetailedView));
}

// Folders that cannot be chosen for a reason stay in view, greyed, with the word why;
// the others that cannot be chosen can still be selected as the place for a new calendar.
void AddNodes(QTreeWidgetItem* parent, const std::vector<FolderNode>& nodes) {
    // Each node's children are added under its item by recursion. Items made with a parent are
    // owned by it, so clearing the tree deletes them all. A name "Work" with reason "read-only"
    // shows as "Work (read-only)".
    for (const FolderNode& node : nodes) {
        QString text = Q(node.name);
        if (!node.reason.empty())
            text += " (" + Q(node.reason) + ")";
        auto* item = new QTreeWidgetItem(parent, {text});
        item->setIcon(0, IconOf(node));
        item->setData(0, kIdRole, Q(node.id));
        item->setData(0, kChoosableRole, node.choosable);
        if (!node.reason.empty()) {
            // Greyed and out of reach, but not disabled: that would take the folders inside
            // (a calendar folder inside a mail folder) with it.
            item->setToolTip(0, Q(node.name + ": " + node.reason));
            // Only selection is removed. The item keeps its choosable role, and its children stay
            // reachable.
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
            item->setForeground(0,
                                QApplication::palette().brush(QPalette::Disabled, QPalette::Text));
        }
        AddNodes(item, node.children);
    }
}

bool IsChoosable(const QTreeWidgetItem* item) {
    // A null item, meaning nothing is current, counts as not choosable.
    return item && item->data(0, kChoosableRole).toBool();
}

class FolderDialog : public QDialog {
  public:
    FolderDialog(const FolderRequest& request, QWidget* parent)
        : QDialog(parent), request_(request) {
        setObjectName("PickFolder");
        setWindowTitle(Q(request.title));
        tree_ = new QTreeWidget(this);
        tree_->setObjectName("folderTree");
        tree_->setHeaderHidden(true);
        tree_->setAccessibleName(QCoreApplication::translate("desktop::FolderDialog", "Folders"));
        tree_->setAccessibleDescription(QCoreApplication::translate(
            "desktop::FolderDialog", "The calendars and folders to choose from"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        ok_ = buttons->button(QDialogButtonBox::Ok);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        if (request.create) {
            // This button is offered only when the request can create a folder.
            auto* create = buttons->addButton("&New calendar…", QDialogButtonBox::ActionRole);
            create->setObjectName("newCalendar");
            // With auto-default off, Enter does not go to this button.
            create->setAutoDefault(false);
            connect(create, &QPushButton::clicked, this, [this] { NewCalendar(); });
        }
        // OK follows the current item: it is enabled only while that item can be chosen.
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { UpdateOk(); });
        // A double-click on a folder that cannot be chosen does nothing, just as OK is disabled
        // for it.
        connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
            if (IsChoosable(item))
                accept();
        });
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tree_);
        layout->addWidget(buttons);
        resize(360, 420);
        // Fill runs last because it calls UpdateOk, which needs ok_ to exist.
        Fill(request.tree, "");
    }

    std::optional<std::string> Chosen() const {
        // The current item decides. It may be selectable but not choosable, and then there is no
        // answer.
        QTreeWidgetItem* item = tree_->currentItem();
        if (!IsChoosable(item))
            return std::nullopt;
        return item->data(0, kIdRole).toString().toStdString();
    }

  private:
    // Shows the tree with the folder of that id selected, else the first that can be chosen.
    void Fill(const std::vector<FolderNode>& tree, const std::string& select) {
        // Clearing deletes the old items, so no pointer into the earlier tree stays valid.
        tree_->clear();
        AddNodes(tree_->invisibleRootItem(), tree);
        tree_->expandAll();
        QTreeWidgetItem* current = nullptr;
        // The first pass looks for the item whose id equals `select`, and is skipped when select
        // is empty. The second pass takes the first choosable item in tree order, and runs only if
        // the first pass found nothing. When neither finds one, nothing is current and OK stays
        // disabled.
        for (QTreeWidgetItemIterator it(tree_); *it && !current; ++it)
            if (!select.empty() && (*it)->data(0, kIdRole).toString() == Q(select))
                current = *it;
        for (QTreeWidgetItemIterator it(tree_); *it && !current; ++it)
            if (IsChoosable(*it))
                current = *it;
        tree_->setCurrentItem(current);
        tree_->setFocus();
        UpdateOk();
    }

    void UpdateOk() { ok_->setEnabled(Chosen().has_value()); }

    void NewCalendar() {
        bool accepted = false;
        // The dialog proposes request_.newName. Cancel leaves the tree as it was.
        QString name = QInputDialog::getText(this, "New calendar",
                                             "Name of the new calendar:", QLineEdit::Normal,
                                             Q(request_.newName), &accepted);
        if (!accepted)
            return;
        std::string near;
        // The current item's id is sent even when that item cannot be chosen, so a collection can
        // be the place for the new calendar. With no current item, nearId is empty.
        if (QTreeWidgetItem* item = tree_->currentItem())
            near = item->data(0, kIdRole).toString().toStdString();
        try {
            // On success, the tree is rebuilt from the answer with the new folder current. Only
            // rt::Failure is caught; its text is shown and the tree is left unchanged.
            NewFolder made = request_.create(name.toStdString(), near);
            Fill(made.tree, made.id);
        } catch (const rt::Failure& failure) {
            QMessageBox::warning(this, publisher::kTitle, Q(failure.Description()));
        }
    }

    const FolderRequest& request_;
    QTreeWidget* tree_ = nullptr;
    QPushButton* ok_ = nullptr;
};

class DialogChooser : public FolderChooser {
  public:
    std::optional<std::string> Choose(const FolderRequest& request) override {
        // The active window, which may be null, becomes the parent. exec blocks until the dialog
        // closes.
        FolderDialog dialog(request, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Chosen is asked after the dialog closes, so the answer is the id of the item that was
        // current then, or none.
        return dialog.Chosen();
    }
};

}  // namespace

// Each call makes a new chooser, which holds no state of its own.
std::shared_ptr<FolderChooser> MakeFolderDialog() {
    return std::make_shared<DialogChooser>();
}

}  // namespace desktop
