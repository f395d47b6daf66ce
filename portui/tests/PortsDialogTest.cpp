// "Ports…": a simulated board's pseudo-terminal that SERIAL_COM3 names in the list, the
// choice for COM1 and COM2 remembered in the settings and read back at a next start, and
// SERIAL_COMn winning over it, shown in the dialog without a choice.
#include "portui/PortChoices.h"
#include "portui/PortsDialog.h"
#include "serial/ComDevices.h"
#include "simulator/BoardServer.h"
#include "simulator/Models.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>

namespace {

using portadvice::Language;

// Sets an environment variable for the test's time, and what the program chose for COM1
// and COM2 is forgotten at its end.
class PortsDialogTest : public ::testing::Test {
protected:
    ~PortsDialogTest() override
    {
        for (const char *name : {"SERIAL_COM1", "SERIAL_COM2", "SERIAL_COM3"})
            ::unsetenv(name);
        for (int n = 1; n <= ui::kChoosablePorts; ++n)
            chooseComDevice(n, "");
    }
};

TEST_F(PortsDialogTest, ListsTheSimulatedBoardThatASerialComVariableNames)
{
    std::ostringstream out;
    BoardServer board(makeBoardModel("borvis", out), {.fast = true});
    ::setenv("SERIAL_COM3", board.devicePath().c_str(), 1);
    const ui::PortsDialog dialog(Language::English);
    const QTreeWidget &list = dialog.list();
    const QString device = QString::fromStdString(std::filesystem::canonical(board.devicePath()).string());
    const QList<QTreeWidgetItem *> rows = list.findItems(device, Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1) << device.toStdString();
    EXPECT_EQ(rows.front()->text(4), "COM3");
    EXPECT_EQ(rows.front()->text(1), "") << "a pseudo-terminal has no by-id name";
    // It is offered for COM1 and COM2 too.
    for (int n = 1; n <= ui::kChoosablePorts; ++n)
        EXPECT_GE(dialog.deviceField(n).findText(device), 0) << n;
}

TEST_F(PortsDialogTest, AChoiceIsRememberedReadBackAtTheNextStartAndTheEnvironmentWins)
{
    ui::PortsDialog dialog(Language::German);
    EXPECT_EQ(dialog.deviceField(2).currentText().toStdString(), systemComDevice(2));
    dialog.deviceField(2).setCurrentText(QStringLiteral("/dev/serial/by-id/usb-adapter"));
    EXPECT_EQ(dialog.applyChoices(), std::vector<int>{2});
    EXPECT_EQ(QSettings().value(QStringLiteral("ports/COM2")).toString(), "/dev/serial/by-id/usb-adapter");
    EXPECT_FALSE(QSettings().contains(QStringLiteral("ports/COM1"))) << "COM1 left as it was";
    EXPECT_EQ(ui::comDeviceText(2, Language::German), QString::fromUtf8("Com2: /dev/serial/by-id/usb-adapter (Ports…)"));

    // A next start: the choice comes from the settings alone.
    chooseComDevice(2, "");
    ui::useRememberedPorts();
    EXPECT_EQ(comDevice(2), (ComDevice{"/dev/serial/by-id/usb-adapter", ComSource::Chosen}));
    EXPECT_TRUE(ui::PortsDialog(Language::German).applyChoices().empty()) << "nothing changed";

    // SERIAL_COM2 wins, and the dialog shows it set without a choice.
    ::setenv("SERIAL_COM2", "/dev/pts/5", 1);
    EXPECT_EQ(comDevice(2), (ComDevice{"/dev/pts/5", ComSource::Environment}));
    EXPECT_EQ(ui::comDeviceText(2, Language::English), "COM2: /dev/pts/5 (SERIAL_COM2)");
    ui::PortsDialog overridden(Language::English);
    EXPECT_FALSE(overridden.deviceField(2).isEnabled());
    EXPECT_EQ(overridden.deviceField(2).currentText(), "/dev/pts/5");
    EXPECT_TRUE(overridden.fieldNote(2).text().contains("SERIAL_COM2")) << overridden.fieldNote(2).text().toStdString();
    EXPECT_TRUE(overridden.deviceField(1).isEnabled());
    EXPECT_TRUE(overridden.applyChoices().empty());
    EXPECT_EQ(QSettings().value(QStringLiteral("ports/COM2")).toString(), "/dev/serial/by-id/usb-adapter")
        << "the remembered choice stays for a start without the variable";
    ::unsetenv("SERIAL_COM2");

    // Choosing the system's own port again forgets the choice.
    ui::PortsDialog back(Language::German);
    back.deviceField(2).setCurrentText(QString::fromStdString(systemComDevice(2)));
    EXPECT_EQ(back.applyChoices(), std::vector<int>{2});
    EXPECT_FALSE(QSettings().contains(QStringLiteral("ports/COM2")));
    EXPECT_EQ(comDevice(2).source, ComSource::System);
}

} // namespace
