/*
 * Checks that guarded() reports an exception as one message and that messageOpen() holds only
 * while a message shows, with RecordingMessages collecting the messages.
 */
#include "Guard.h"
#include "Messages.h"
#include "NumberField.h"
#include "RecordingMessages.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(GuardTest, ErrorEndsHandlerAndShowsStopBoxWithProgramName)
{
    QCoreApplication::setApplicationName(QStringLiteral("Testprogramm"));
    ui::RecordingMessages messages;
    bool restRan = false;
    const bool ok = ui::guarded([&] {
        // "12a" is no integer, so this throws and the next line must not run.
        ui::parseInteger(QStringLiteral("12a"));
        restRan = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(restRan);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Testprogramm"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("'12a' ist keine gültige ganze Zahl."));

    // A handler that returns normally gives true and adds no message: the count stays 1.
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(GuardTest, MessageCountsAsOpenOnlyWhileShown)
{
    ui::RecordingMessages messages;
    bool openWhileShown = false;
    // The state has to be sampled from inside the display, since it is over once showMessage()
    // returns.
    messages.onShow = [&] { openWhileShown = ui::messageOpen(); };
    ui::showMessage(QStringLiteral("Öffnen der Com fehlgeschlagen"));
    EXPECT_TRUE(openWhileShown);
    EXPECT_FALSE(ui::messageOpen());
    EXPECT_EQ(messages.shown.at(0).icon, ui::MessageIcon::None);
}

} // namespace
