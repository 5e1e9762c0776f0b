// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/forms/ComboOrList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "platform/desktop/QtText.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Failure.h"

namespace forms {

using desktop::Q;

namespace {

// Both adapters use this check, so List outside 0 to count − 1 throws kSubscriptOutOfRange.
void CheckIndex(int32_t index, int32_t count) {
    if (index < 0 || index >= count)
        throw rt::Failure(rt::kSubscriptOutOfRange);
}

}  // namespace

ComboBoxAdapter::ComboBoxAdapter(QComboBox& box) : box_(box) {}

std::string ComboBoxAdapter::Text() {
    return box_.currentText().toStdString();
}

void ComboBoxAdapter::SetText(const std::string& text) {
    // An editable box takes the text into its edit field, even when no item has that text. A fixed
    // box selects the matching item. When none matches, findText gives −1, and setCurrentIndex(−1)
    // leaves nothing selected.
    if (box_.isEditable())
        box_.setEditText(Q(text));
    else
        box_.setCurrentIndex(box_.findText(Q(text)));
}

void ComboBoxAdapter::Clear() {
    box_.clear();
    // The edit text is emptied as well as the item list, so Text reads empty afterwards.
    if (box_.isEditable())
        box_.clearEditText();
}

void ComboBoxAdapter::AddItem(const rt::Variant& item) {
    box_.addItem(Q(rt::TextOf(item)));
}

int32_t ComboBoxAdapter::ListCount() {
    return box_.count();
}

std::string ComboBoxAdapter::List(int32_t index) {
    CheckIndex(index, ListCount());
    // The index is checked first, so itemText is only asked for an existing item.
    return box_.itemText(index).toStdString();
}

ListBoxAdapter::ListBoxAdapter(QListWidget& list) : list_(list) {}

std::string ListBoxAdapter::Text() {
    QListWidgetItem* item = list_.currentItem();
    // With no current item the text is empty.
    return item ? item->text().toStdString() : std::string();
}

void ListBoxAdapter::SetText(const std::string& text) {
    auto found = list_.findItems(Q(text), Qt::MatchExactly);
    // Only an exact match counts, and the first one wins. With none, the current item is cleared.
    list_.setCurrentItem(found.isEmpty() ? nullptr : found.front());
}

void ListBoxAdapter::Clear() {
    list_.clear();
}

void ListBoxAdapter::AddItem(const rt::Variant& item) {
    list_.addItem(Q(rt::TextOf(item)));
}

int32_t ListBoxAdapter::ListCount() {
    return list_.count();
}

std::string ListBoxAdapter::List(int32_t index) {
    CheckIndex(index, ListCount());
    // After the check, item(index) exists, so dereferencing it is fine.
    return list_.item(index)->text().toStdString();
}

}  // namespace forms
