/*
 * Tests how guarded() turns an exception from a handler into a stop box and a false result, and
 * what becomes of further failures and of a held mouse button while that box is open. Each test
 * installs a RecordingMessages, whose onShow callback runs inside the call that shows a box and so
 * stands for the time the box is open. Numbered error texts let the recorded list tell which
 * failure got a box.
 */
#include "widgets/Guard.h"
#include "widgets/Messages.h"
#include "widgets/NumberField.h"
#include "widgets/testing/RecordingMessages.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

TEST(GuardTest, ErrorEndsHandlerAndShowsStopBoxWithProgramName)
{
    QCoreApplication::setApplicationName(QStringLiteral("Testprogramm"));
    ui::RecordingMessages messages;
    bool restRan = false;
    const bool ok = ui::guarded([&] {
        // parseInteger() throws on "12a", so the assignment after it must not run.
        ui::parseInteger(QStringLiteral("12a"));
        restRan = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(restRan);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Testprogramm"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("'12a' ist keine gültige ganze Zahl."));

    // A handler that ends normally gives true and adds no box to the one already recorded.
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(GuardTest, MessageCountsAsOpenOnlyWhileShown)
{
    ui::RecordingMessages messages;
    bool openWhileShown = false;
    messages.onShow = [&] { openWhileShown = ui::messageOpen(); };
    ui::showMessage(QStringLiteral("Öffnen der Com fehlgeschlagen"));
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(ui::messageOpen());
    EXPECT_EQ(messages.shown.at(0).icon, ui::MessageIcon::None);
}

// A handler that fails with its own text.
std::function<void()> failing(int number)
{
    return [number] { throw std::runtime_error("Fehler " + std::to_string(number)); };
}

TEST(GuardTest, FailuresWhileAnErrorBoxIsOpenShowNoFurtherBox)
{
    ui::RecordingMessages messages;
    int failuresWhileOpen = 0;
    messages.onShow = [&] {
        // Even i throws the text already on show, odd i a new one (i = 3 gives "Fehler 5"), so
        // repeated and different errors are both held back.
        for (int i = 0; i < 100; ++i)
            failuresWhileOpen += !ui::guarded(failing(i % 2 == 0 ? 1 : 2 + i));
    };
    EXPECT_FALSE(ui::guarded(failing(1)));
    EXPECT_EQ(failuresWhileOpen, 100);
    EXPECT_EQ(messages.texts(), QStringList{"Fehler 1"});

    // Once it is closed, the next failure has its box; a plain message does not hold one back.
    messages.onShow = [] { EXPECT_FALSE(ui::guarded(failing(4))); };
    // The plain box is recorded before onShow runs, hence its place ahead of "Fehler 4". The box
    // for "Fehler 4" calls onShow again, but that nested failure meets an open error box and shows
    // none, which ends the recursion.
    ui::showMessage(QStringLiteral("Öffnen der Com1 fehlgeschlagen"));
    EXPECT_EQ(messages.texts(),
              (QStringList{"Fehler 1", "Öffnen der Com1 fehlgeschlagen", "Fehler 4"}));
}

struct RepeatCase {
    const char *name;
    std::function<std::unique_ptr<QWidget>(const std::function<void()> &step)> make;
    QPoint press;   // where the mouse goes down: the right arrow, or the button
};

TEST(GuardTest, ARepeatingControlIsReleasedWhenTheErrorBoxOpens)
{
    const RepeatCase cases[] = {
        {"scroll bar arrow",
         [](const std::function<void()> &step) {
             auto bar = std::make_unique<QScrollBar>(Qt::Horizontal);
             bar->setRange(0, 1000);
             bar->resize(500, 21);
             QObject::connect(bar.get(), &QScrollBar::valueChanged, bar.get(), step);
             return std::unique_ptr<QWidget>(std::move(bar));
         },
         {495, 10}},
        {"auto-repeat button",
         [](const std::function<void()> &step) {
             auto button = std::make_unique<QPushButton>(QStringLiteral("+"));
             // With auto-repeat the button emits clicked at intervals while held, not just on
             // release.
             button->setAutoRepeat(true);
             button->resize(31, 31);
             QObject::connect(button.get(), &QPushButton::clicked, button.get(), step);
             return std::unique_ptr<QWidget>(std::move(button));
         },
         {15, 15}},
    };
    for (const RepeatCase &c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingMessages messages;
        int steps = 0;
        const std::unique_ptr<QWidget> control = c.make([&] {
            ++steps;
            ui::guarded(failing(steps));
        });
        control->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));

        // Starts as true so that the check below fails if onShow never sets it.
        bool steppedWhileOpen = true;
        messages.onShow = [&] {
            const int stepsAtBox = steps;
            // qWaitFor() runs the event loop, so a control still held could repeat here; false
            // means that no step came in 1.5 seconds.
            steppedWhileOpen = QTest::qWaitFor([&] { return steps != stepsAtBox; }, 1500);
        };
        QTest::mousePress(control.get(), Qt::LeftButton, {}, c.press);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 5000));
        EXPECT_FALSE(steppedWhileOpen);
        EXPECT_EQ(messages.texts(), QStringList{"Fehler 1"});
        QTest::mouseRelease(control.get(), Qt::LeftButton, {}, c.press);
        // The late release must not count either: a button still down would emit one more click.
        EXPECT_EQ(steps, 1);
    }
}

} // namespace
