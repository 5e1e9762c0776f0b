// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/runtime/Convert.h"
#include "tests/support/ProgramTest.h"
#include "ui/data/SqliteRecordset.h"
#include "ui/forms/ComboOrList.h"
#include "ui/simplelist/cSimpleList.h"

namespace {

using rt::Variant;

// The keys come back in the order they were first added.
std::vector<Variant> Values(cSimpleList& list) {
    return list.DicList->Keys();
}

class SimpleList : public testsupport::ProgramTest {};

TEST_F(SimpleList, TextJoinsAndSplitsAtCrLf) {
    struct Case {
        std::vector<std::string> texts;  // given to FromString in turn
        std::vector<Variant> values;
        std::string joined;
    };
    // Only CR LF splits the text: empty pieces drop out, repeats are kept once, a later FromString
    // adds to the list, and a lone LF stays inside a value; the joined text loses blanks only at
    // its two ends.
    const Case cases[] = {
        {{"a\r\n\r\nb\r\na"}, {"a", "b"}, "a\r\nb"},
        {{"a\r\nb", "a\r\nb"}, {"a", "b"}, "a\r\nb"},
        {{"a\r\nb", "c\r\na"}, {"a", "b", "c"}, "a\r\nb\r\nc"},
        {{" a\r\nb "}, {" a", "b "}, "a\r\nb"},
        {{"x\ny"}, {"x\ny"}, "x\ny"},
        {{""}, {}, ""},
    };
    for (const auto& c : cases) {
        cSimpleList list;
        for (const auto& text : c.texts)
            list.FromString(text);
        EXPECT_EQ(Values(list), c.values) << c.texts[0];
        EXPECT_EQ(list.ToString(), c.joined);
    }
}

TEST_F(SimpleList, FillsAComboBoxKeepingItsText) {
    QComboBox box;
    box.setEditable(true);
    box.addItem("old");
    box.setEditText("y");
    forms::ComboBoxAdapter combo(box);
    cSimpleList list;
    // A piece holding only a blank is dropped, though blanks around other values stay.
    list.FromString("x\r\n \r\ny");
    // Filling replaces the box's old items but keeps the text being edited.
    list.AddToComboOrList(combo);
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(0), "x");
    EXPECT_EQ(box.itemText(1), "y");
    EXPECT_EQ(box.currentText(), "y");

    cSimpleList copy;
    copy.FromString("stale");
    // Reading from the box replaces the earlier "stale" content.
    copy.FromComboOrList(combo);
    EXPECT_EQ(Values(copy), (std::vector<Variant>{"x", "y"}));
}

TEST_F(SimpleList, FillsAListBoxAndReadsItBack) {
    QListWidget widget;
    forms::ListBoxAdapter box(widget);
    cSimpleList list;
    // "b " differs from "b", so both stay.
    list.FromString("b\r\na\r\nb ");
    box.AddItem(Variant("gone"));
    box.SetText("gone");
    list.AddToComboOrList(box);
    EXPECT_EQ(box.ListCount(), 3);
    // The text "gone" named an item that filling removed, so the box shows nothing.
    EXPECT_EQ(box.Text(), "");  // the item it showed is gone
    box.SetText("a");
    EXPECT_EQ(box.Text(), "a");
    cSimpleList copy;
    copy.FromComboOrList(box);
    EXPECT_EQ(Values(copy), (std::vector<Variant>{"b", "a", "b "}));
    // Three items have indexes 0 to 2, so asking for index 3 fails.
    EXPECT_THROW(box.List(3), rt::Failure);
}

TEST_F(SimpleList, ArraysReplaceAndComeBackAsOneColumn) {
    cSimpleList list;
    list.FromString("other");
    // FromArray replaces the earlier content and keeps the repeated 3 only once.
    list.FromArray({Variant(int16_t(3)), Variant(int16_t(3)), Variant(int16_t(4))});
    EXPECT_EQ(Values(list), (std::vector<Variant>{Variant(int16_t(3)), Variant(int16_t(4))}));
    EXPECT_EQ(list.DicList->Keys()[0].TypeName(), "Integer");  // kept as it came
    // ToArray gives one column with one row per item: two items give upper bounds 1 and 0.
    TextArray array = list.ToArray();
    EXPECT_EQ(array.UBound(1), 1);
    EXPECT_EQ(array.UBound(2), 0);
    EXPECT_EQ(array(0, 0), "3");
    EXPECT_EQ(array(1, 0), "4");
}

// The index is r times (count - 1), rounded half to even: 0.5 gives 0, 0.5001 gives 1.
TEST_F(SimpleList, RandomItemRoundsHalfToEven) {
    struct Case {
        double r;
        const char* expected;
    };
    cSimpleList list;
    list.FromString("first\r\nsecond");
    for (const Case c :
         {Case{0.0, "first"}, Case{0.5, "first"}, Case{0.5001, "second"}, Case{0.999, "second"}}) {
        desktop.random->value = c.r;
        EXPECT_EQ(list.RandomItem(), Variant(c.expected)) << c.r;
    }
    cSimpleList three;
    three.FromString("a\r\nb\r\nc");
    desktop.random->value = 0.25;  // 0.5 rounds to 0
    EXPECT_EQ(three.RandomItem(), Variant("a"));
    desktop.random->value = 0.75;  // 1.5 rounds to 2
    EXPECT_EQ(three.RandomItem(), Variant("c"));
}

TEST_F(SimpleList, AnEmptyListHasNoRandomItemAndNoArray) {
    cSimpleList list;
    EXPECT_THROW(list.RandomItem(), rt::Failure);
    EXPECT_THROW(list.ToArray(), rt::Failure);
    // A failure is thrown to the caller rather than shown as a message.
    EXPECT_TRUE(desktop.messages->shown.empty());  // the caller gets the failure
}

class Records : public SimpleList {
  protected:
    // Each test gets a fresh database file holding an empty names table.
    void SetUp() override {
        SimpleList::SetUp();
        file = (desktop.paths->temp / "names.db").string();
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE names (id INTEGER PRIMARY KEY, name TEXT)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    // Each name is stored through the recordset as its own new record.
    void Fill(std::initializer_list<const char*> names) {
        data::SqliteRecordset records(file, "names");
        for (const char* name : names) {
            records.AddNew();
            records.Fields(1)->SetValue(Variant(name));
            records.Update();
        }
    }
    // Stored reads the names back in the recordset's order.
    std::vector<std::string> Stored() {
        std::vector<std::string> names;
        data::SqliteRecordset records(file, "names");
        for (; !records.Eof(); records.MoveNext())
            names.push_back(rt::TextOf(records.Fields(1)->Value()));
        return names;
    }
    std::string file;
};

TEST_F(Records, ToRSMakesTheColumnHoldExactlyTheList) {
    struct Case {
        std::vector<const char*> before;
        std::vector<std::string> after;
    };
    // ToRS deletes records not in the list and adds the missing ones, keeping the survivors in
    // order: Old and D'Arcy go, while Eva, Anna and O'Brien stay where they were.
    const Case cases[] = {
        {{}, {"Anna", "O'Brien", "Eva"}},
        {{"Anna", "O'Brien", "Eva"}, {"Anna", "O'Brien", "Eva"}},
        {{"Eva", "Old", "Anna", "D'Arcy", "O'Brien"}, {"Eva", "Anna", "O'Brien"}},
    };
    for (const auto& c : cases) {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // The table is emptied before each case, so cases do not see one another's records.
        sqlite3_exec(db, "DELETE FROM names", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        for (const char* name : c.before)
            Fill({name});
        cSimpleList list;
        list.FromString("Anna\r\nO'Brien\r\nEva");
        data::SqliteRecordset records(file, "names");
        list.ToRS(records);
        EXPECT_EQ(Stored(), c.after);
    }
}

TEST_F(Records, FromRSReadsFromTheCurrentRecordOn) {
    Fill({"a", "b", "a", "c"});
    data::SqliteRecordset records(file, "names");
    EXPECT_EQ(records.RecordCount(), 4);
    EXPECT_EQ(records.Fields(1)->Name(), "name");
    // Moving past the first "a" means reading starts at "b"; the later "a" is still taken, after
    // the "z" already held.
    records.MoveNext();
    cSimpleList list;
    list.FromString("z");
    list.FromRS(&records);
    EXPECT_EQ(Values(list), (std::vector<Variant>{"z", "b", "a", "c"}));
    EXPECT_TRUE(records.Eof());
    list.FromRS(nullptr);  // nothing to read: nothing changes
    EXPECT_EQ(list.DicList->Count(), 4);
}

TEST_F(Records, FindUnderstandsDoubledQuotesAndRefusesBrokenCriteria) {
    Fill({"a", "it's", "b"});
    data::SqliteRecordset records(file, "names");
    // A doubled quote in the criteria stands for one quote in the value.
    records.Find("name = 'it''s'", 0, data::adSearchForward);
    ASSERT_FALSE(records.Eof());
    EXPECT_EQ(records.Fields(1)->Value(), Variant("it's"));
    records.Find("name = 'missing'", 0, data::adSearchForward);
    EXPECT_TRUE(records.Eof());
    // The failed search left the recordset at its end, so it is moved back before the next search.
    records.MoveFirst();
    // An unmatched quote and an unknown column both fail instead of finding nothing.
    EXPECT_THROW(records.Find("name = 'it's'", 0, data::adSearchForward), rt::Failure);
    EXPECT_THROW(records.Find("nope = 'a'", 0, data::adSearchForward), rt::Failure);
}

size_t OpenFileCount() {
    // Counts the process's open descriptors listed under /proc/self/fd; the iterator's own
    // descriptor is counted in both readings, so comparing the counts still works.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// A recordset that cannot be made closes the database it opened: a missing table, a file
// that is no database, a file that is not there.
TEST_F(Records, AFailedOpenLeavesNoDatabaseOpen) {
    // A file with text instead of database content, for the second case.
    std::ofstream(desktop.paths->temp / "text.db") << "not a database at all, only some text";
    const std::pair<std::string, const char*> cases[] = {
        {file, "missing_table"},
        {(desktop.paths->temp / "text.db").string(), "names"},
        {(desktop.paths->temp / "absent.db").string(), "names"},
    };
    for (const auto& [path, table] : cases) {
        SCOPED_TRACE(path + " " + table);
        size_t before = OpenFileCount();
        EXPECT_THROW(data::SqliteRecordset(path, table), rt::Failure);
        // An unchanged count shows the failed open closed every file it had opened.
        EXPECT_EQ(OpenFileCount(), before);
    }
}

}  // namespace
