// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QFrame>

#include <algorithm>
#include <vector>

#include "tests/ui/WindowFixture.h"

// The progress bar as assistive tools see it: one control whose value follows the run.

namespace {

using windowtest::WindowTest;

TEST_F(WindowTest, TheProgressBarIsOneControlWhoseValueFollowsTheRun) {
    // Four entries, so the accessible value moves in steps of 25.
    WriteList("Names", {"1.2\tAnna\t", "2.3\tBert\t", "3.4\tCarl\t", "4.5\tDora\t"});
    LoadOrFail();
    // The accessible progress bar is picBackground. Its fill, picForeGround, must not be a child
    // of its own.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->picBackground);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), "Progress");
    QAccessibleValueInterface* value = bar->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->maximumValue().toInt(), 100);

    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(window.get());
    std::vector<QObject*> children;
    for (int i = 0; i < shown->childCount(); ++i)
        children.push_back(shown->child(i)->object());
    EXPECT_NE(std::find(children.begin(), children.end(), window->picBackground), children.end());
    EXPECT_EQ(std::find(children.begin(), children.end(), window->picForeGround), children.end())
        << "the fill is part of the bar, no control of its own";
    EXPECT_EQ(std::find(children.begin(), children.end(), window->fraList), children.end())
        << "the frame under the grid only marks its place";

    // The first value is read before the run. Each ProcessEvents call then sees the share of the
    // four entries already done (0, 25, 50, 75), and the closing message sees 100.
    std::vector<int> values{value->currentValue().toInt()};
    desktop.windows->onProcessEvents = [&] { values.push_back(value->currentValue().toInt()); };
    desktop.messages->onShow = [&](const desktop::Message&) {
        values.push_back(value->currentValue().toInt());
    };
    EXPECT_EQ(Click(window->OKButton), 0);
    EXPECT_EQ(values, (std::vector<int>{0, 0, 25, 50, 75, 100}));
}

}  // namespace
