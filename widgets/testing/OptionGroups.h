// Checks a set of option buttons the way a user tries them: each click leaves exactly the
// clicked button checked, and a click on the checked one keeps it checked.
#pragma once

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace ui {

// The buttons that are checked, as their indexes in `buttons`.
inline std::vector<int> checkedIndexes(const std::vector<QAbstractButton *> &buttons)
{
    std::vector<int> checked;
    for (int i = 0; i < int(buttons.size()); ++i)
        if (buttons[i]->isChecked())
            checked.push_back(i);
    return checked;
}

// Clicks every button twice in a row, then the first again; `afterClick` lets the window
// finish what a click started (a port change, say).
inline void expectOneAlwaysChecked(const std::vector<QAbstractButton *> &buttons,
                                   const std::function<void()> &afterClick = {})
{
    std::vector<int> order;
    for (int i = 0; i < int(buttons.size()); ++i)
        order.insert(order.end(), {i, i});
    order.push_back(0);
    for (int i : order) {
        buttons[std::size_t(i)]->click();
        if (afterClick)
            afterClick();
        EXPECT_EQ(checkedIndexes(buttons), std::vector<int>{i})
            << "after a click on " << buttons[std::size_t(i)]->objectName().toStdString();
    }
}

} // namespace ui
