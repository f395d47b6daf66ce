// The shared record actions on a small host window: menu and shortcuts, Qt's own file
// dialog, saving and opening with their error boxes, pictures pixel for pixel, the
// measurement window and the cursors drawn over the picture.
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/CursorOverlay.h"
#include "scopewindow/MeasurementWindow.h"
#include "scopewindow/RecordActions.h"
#include "widgets/FileDialog.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"
#include "widgets/testing/ScriptedFiles.h"

#ifndef _WIN32
#include "files/testing/FileTesting.h"
#endif

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Drives the shared record actions through a small host window whose drawing area shows one sample
// per pixel column. The fixture holds the record in the window and gathers what the actions give
// back: opened records, message boxes and files in a temporary folder. Tests trigger an action or
// send mouse events straight to the area, then check those results, the status line and the
// cursors. File dialogs are answered by a script, except in the one test that types into Qt's own
// dialog. After each change of the shown record, shownChanged() has to be called before the
// actions are checked.
constexpr int kAreaWidth = 120;

// A fixed capture time, 16 December 2026, 14:55:02.123 UTC. The proposed file names and the status
// line are derived from it, and both drop the milliseconds: "tarnel-2026-12-16-145502" and
// "16.12.2026 14:55:02 UTC".
record::Timestamp stamp()
{
    using namespace std::chrono;
    return record::Timestamp(sys_days(year(2026) / 12 / 16)) + hours(14) + minutes(55)
           + seconds(2) + milliseconds(123);
}

// A two-channel tarnel record: A a square of period 50 samples, B a ramp with a gap.
record::Record squareRecord()
{
    record::Record r;
    r.board = registry::findScopeBoard("tarnel");
    r.captured = stamp();
    // The time base and the seconds per sample have to agree, as the record reader refuses a file
    // in which they don't: 25us/Teil goes with 1e-06.
    r.timebase = "25us/Teil";
    r.secondsPerSample = 1e-6;
    r.threshold = 128;
    // A whole reply is 4101 bytes: one for the threshold and 2 × 2050 samples. The gap in B leaves
    // 4100. The reader compares this count with the values in the file, so whoever changes the
    // gaps has to change it too.
    r.reply = {4100, 4101, false};   // all but the gap in B
    for (int i = 0; i < r.board->samplesPerChannel; ++i) {
        // High for samples 0 to 24, low for 25 to 49, and so on; the first rising edge lies
        // between 49 and 50.
        r.a.push_back(i % 50 < 25 ? 200 : 40);
        // Starts again at 0 after 255, so over the whole record B reaches 255, but over the first
        // 120 samples only 119.
        r.b.push_back(i % 256);
    }
    // Takes the place of the value 20; the hover test points at this very sample.
    r.b[20] = record::kNoData;
    return r;
}

// Button is the one that caused the event, buttons are those held down after it. A move therefore
// has no button of its own and is a drag only if buttons holds the left one; a release names the
// left button with none held. The height is fixed at 10 because the tests look only at columns.
QMouseEvent mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    return QMouseEvent(type, QPointF(x, 10), QPointF(x, 10), button, buttons, Qt::NoModifier);
}

// GoogleTest makes a new fixture for each test, so every test starts with an empty folder, no
// message boxes and no shown record.
class RecordActionsTest : public ::testing::Test {
protected:
    RecordActionsTest()
    {
        window.resize(300, 120);
        area = new ui::PaintBox({kAreaWidth, 60}, Qt::white, &window);
        status = new QLabel(QStringLiteral("reply status"), &window);
        status->setGeometry(0, 80, 300, 16);
        ui::ScopeView view;
        view.board = registry::findScopeBoard("tarnel");
        // Called whenever the actions need the record, so it finds the current one; nullptr means
        // that there is none yet.
        view.shownRecord = [this] { return shown ? &*shown : nullptr; };
        // Samples 0 to 119, which the measurement window offers as its "Angezeigt" part.
        view.shownSpan = [] { return ui::ShownSpan{0, kAreaWidth, true}; };
        // Column and sample index are the same number here and below, so the x of a mouse event in
        // these tests can be read as the sample it points at.
        view.sampleAtColumn = [](int x) { return x; };
        view.columnOfSample = [](int index) { return index; };
        actions = new ui::RecordActions(window, *area, *status, view,
                                        [this](const record::Record &r) { applied.push_back(r); });
        // Something to see: a black diagonal.
        area->setPenColor(Qt::black);
        area->moveTo(0, 0);
        area->lineTo(60, 60);
    }

    // The actions can't notice an assignment to the optional by themselves; shownChanged() tells
    // them, and saving becomes enabled.
    void showRecord()
    {
        shown = squareRecord();
        actions->shownChanged();
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The System filter is needed to list FIFOs and devices. Names come back sorted, so expected
    // lists have to be in alphabetical order. Hidden files are not listed.
    QStringList filesInDir() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    }

    // Deleted with everything in it when the fixture goes.
    QTemporaryDir dir;
    // Gathers the message boxes instead of showing them; its own list is also called shown, not to
    // be confused with the record below.
    ui::RecordingMessages messages;
    QWidget window;
    ui::PaintBox *area;
    QLabel *status;
    std::optional<record::Record> shown;
    // The records that opening a file handed to the window. The fixture only gathers them and
    // leaves shown alone.
    std::vector<record::Record> applied;
    ui::RecordActions *actions;
};

TEST_F(RecordActionsTest, ContextMenuOffersTheActionsWithTheirShortcuts)
{
    // With this policy Qt builds the context menu from the area's own actions, so their order is
    // the order of the menu.
    EXPECT_EQ(area->contextMenuPolicy(), Qt::ActionsContextMenu);
    const std::vector<std::pair<QString, QString>> expected = {
        {QString::fromUtf8("Aufnahme speichern…"), "Ctrl+S"},
        {QString::fromUtf8("Aufnahme öffnen…"), "Ctrl+O"},
        {QString::fromUtf8("Bild speichern…"), "Ctrl+Shift+S"},
        {QStringLiteral("Bild kopieren"), "Ctrl+C"},
        {QStringLiteral("Messwerte"), "Ctrl+M"},
        {QStringLiteral("Spektrum"), "Ctrl+F"},
        {QStringLiteral("XY-Darstellung"), "Ctrl+Y"},
    };
    const QList<QAction *> menu = area->actions();
    // Ends the test on a wrong count, as the loop would otherwise index past the end of the list.
    ASSERT_EQ(menu.size(), int(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(menu[int(i)]->text(), expected[i].first);
        // toString() gives the portable form by default, so "Ctrl+S" holds whatever the language
        // of the system.
        EXPECT_EQ(menu[int(i)]->shortcut().toString(), expected[i].second);
        EXPECT_TRUE(window.actions().contains(menu[int(i)])) << "shortcut in the whole window";
    }

    EXPECT_FALSE(actions->saveRecordAction->isEnabled()) << "nothing to save yet";
    EXPECT_TRUE(actions->openRecordAction->isEnabled());
    showRecord();
    EXPECT_TRUE(actions->saveRecordAction->isEnabled());
}

// Triggering the action doesn't return until the dialog closes, so all the typing is done by a
// timer that runs inside the dialog's own event loop.
TEST_F(RecordActionsTest, QtDialogProposesTheNameWithItsFieldFocusedAndATypedPathSavesThere)
{
    showRecord();
    window.show();
    const QString folderBefore = ui::lastFolder();
    const QString typed = path("typed.csv");
    QString proposed, folder;
    // The starting values are the failing ones: if the timer never finds the dialog, the checks at
    // the end fail.
    bool native = true, activated = false, closedByEnter = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        // Tries again at the next tick until the dialog is there and its name field has the focus.
        // An absent dialog leaves name null, so the second half is evaluated only with a valid
        // dialog.
        if (!name || dialog->focusWidget() != name)
            return;
        // The wait and the key clicks below run the event loop, in which a timer still active
        // would enter this function again.
        poll.stop();
        native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
        // Has to be read before the field is cleared for typing.
        proposed = name->text();
        folder = dialog->directory().absolutePath();
        // A desktop activates the new dialog; the offscreen platform only when asked. The
        // dialog follows typed paths in its list only while its name field has the focus.
        dialog->activateWindow();
        activated = QTest::qWaitForWindowActive(dialog, 5000);
        name->clear();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
        closedByEnter = !dialog->isVisible();
    });
    // Must run before the trigger, which blocks.
    poll.start();
    // Never hang: a dialog still open after the deadline is cancelled and the test fails.
    QTimer::singleShot(10'000, [] {
        // Without an open dialog the cast gives null and nothing happens, so a late shot is
        // harmless.
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });

    actions->saveRecordAction->trigger();

    EXPECT_EQ(proposed, "tarnel-2026-12-16-145502.csv");
    EXPECT_FALSE(native);
    EXPECT_TRUE(activated);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(folder, QDir(folderBefore).absolutePath());
    // The file read back equals the whole record, including the gap in B and the reply counts.
    EXPECT_EQ(registry::loadRecord(typed.toStdString()), *shown);
    EXPECT_EQ(ui::lastFolder(), QDir(dir.path()).absolutePath()) << "the next dialog opens here";
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
}

TEST_F(RecordActionsTest, SavingIntoAFolderThatCannotBeWrittenShowsPathAndReasonAndLeavesNoFile)
{
    showRecord();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the save. A file used as a folder fails for every user, whereas missing write permission
    // would not stop root.
    std::ofstream(path("plain").toStdString()) << "a file, not a folder";
    ui::ScriptedFiles files;
    const QString target = path("plain") + "/rec.csv";
    files.answers = {target};

    actions->saveRecordAction->trigger();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Stop);
    EXPECT_EQ(messages.shown[0].text,
              "Speichern von '" + target + "' fehlgeschlagen: Not a directory");
    // at() throws if no dialog was asked for, which fails the test instead of reading past the
    // end.
    EXPECT_EQ(files.asked.at(0).request.proposedName, "tarnel-2026-12-16-145502.csv");
    // Neither the target nor a leftover of the failed save is in the folder.
    EXPECT_EQ(filesInDir(), QStringList{"plain"});
    EXPECT_EQ(shown, squareRecord()) << "the record stays in the window";
    EXPECT_EQ(status->text(), "reply status");
}

TEST_F(RecordActionsTest, OpeningAGoodFileShowsItAndNamesFileCaptureTimeAndTheReplysVerdict)
{
    // A reply of which only the threshold and 99 samples of A came; one that came whole
    // with more after it.
    record::Record shortReply = squareRecord();
    // 100 bytes are the threshold and samples 0 to 98 of A, so the lines below turn A from 99 on
    // and all of B into gaps. Otherwise the counts would disagree and the reader would refuse the
    // file.
    shortReply.reply = {100, 4101, false};
    std::fill(shortReply.a.begin() + 99, shortReply.a.end(), record::kNoData);
    std::fill(shortReply.b.begin(), shortReply.b.end(), record::kNoData);
    record::Record tooLong = squareRecord();
    // A complete reply has no gap, so the ramp's own value returns. The reader accepts "more
    // followed" only together with a complete reply.
    tooLong.b[20] = 20;
    tooLong.reply = {4101, 4101, true};
    const std::pair<record::Record, const char *> cases[] = {
        {shortReply, "Antwort unvollständig: 100 von 4101 Bytes"},
        {tooLong, "Antwort zu lang: Aufnahme vermutlich verschoben"},
    };
    for (const auto &[saved, verdict] : cases) {
        SCOPED_TRACE(verdict);
        // Written directly and not through the save action, so only opening is tested. The second
        // case overwrites the file of the first.
        record::saveRecord(path("tarnel-x.csv").toStdString(), saved);
        ui::ScriptedFiles files;
        files.answers = {path("tarnel-x.csv")};
        // The list outlives the loop's turns, and the check below expects exactly one record.
        applied.clear();

        actions->openRecordAction->trigger();

        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0], saved);
        EXPECT_EQ(status->text(), QString::fromUtf8("Datei tarnel-x.csv, aufgenommen 16.12.2026 14:55:02 UTC – ")
                                      + QString::fromUtf8(verdict));
        EXPECT_EQ(files.asked.at(0).request.mode, ui::FileDialogMode::Open);
    }
}

TEST_F(RecordActionsTest, AFileThatFailsShowsTheErrorAndChangesNothing)
{
    const std::string good = record::formatRecord(squareRecord());
    std::string bad300 = good;
    bad300.replace(bad300.find("\n5,5e-06,200,5\n") + 1, 13, "5,5e-06,300,5");
    record::Record borvis = squareRecord();
    borvis.board = registry::findScopeBoard("borvis");
    borvis.timebase = "50us/Teil";
    borvis.secondsPerSample = 50e-6 / 15;
    borvis.reply = {903, 903, false};
    borvis.a.resize(451);
    borvis.b.resize(451);
    // An empty text means that no file is written, which is how missing.csv stays missing.
    struct Case {
        const char *file;
        std::string text;
        const char *error;
    };
    // 1000000 bytes are less than 1 MiB (1048576), so megabyte.csv passes the size limit and fails
    // on the length of its line; big.csv, with 2 MiB appended, fails on its size.
    const std::vector<Case> cases = {
        {"value.csv", bad300, "Zeile 17: '300' ist kein Abtastwert (0 bis 255)"},
        {"borvis.csv", record::formatRecord(borvis), "Zeile 2: Aufnahme von borvis, nicht von tarnel"},
        {"big.csv", good + std::string(2 * 1024 * 1024, '#'), "Datei ist größer als 1 MiB"},
        {"missing.csv", "", "No such file or directory"},
        // A megabyte on one line, answered at once in a few words.
        {"megabyte.csv", std::string(1'000'000, 'x'), "Zeile 1: Zeile mit 1000000 Bytes (höchstens 4096 erwartet)"},
        // What the file says is shown escaped: the box's text neither stops at the NUL nor
        // holds the escape sequence.
        {"escape.csv", "# boardhost record\n# board: \x1b[31m" + std::string(1, '\0') + "red\n",
         "Zeile 2: unbekanntes Board '\\x1b[31m\\x00red'"},
    };
    ui::ScriptedFiles files;
    for (const Case &c : cases) {
        // Binary mode keeps the bytes as given, where text mode on Windows would turn each LF into
        // CR LF.
        if (!c.text.empty())
            std::ofstream(path(c.file).toStdString(), std::ios::binary) << c.text;
        files.answers = {path(c.file)};
        messages.shown.clear();
        actions->openRecordAction->trigger();
        ASSERT_EQ(messages.shown.size(), 1u) << c.file;
        EXPECT_TRUE(messages.shown[0].text.startsWith("Öffnen von '" + path(c.file) + "' fehlgeschlagen: "))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(c.error)))
            << messages.shown[0].text.toStdString();
        // Covers the path and the sentence together: even a line of a megabyte must not swell the
        // box.
        EXPECT_LT(messages.shown[0].text.size(), 200);
        // Finds NUL, escape and line breaks alike, since all of them lie below 0x20.
        EXPECT_FALSE(std::any_of(messages.shown[0].text.begin(), messages.shown[0].text.end(),
                                 [](QChar character) { return character.unicode() < 0x20; }));
    }
    // Checked after the loop, so it holds for all the files together: none of them reached the
    // window.
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(status->text(), "reply status");
}

#ifndef _WIN32
TEST_F(RecordActionsTest, SavesWriteThroughLinksAndIntoDevicesAndRefuseFoldersAndFifosWithoutReader)
{
    showRecord();
    const std::filesystem::path folder = dir.path().toStdString();
    writeText(folder / "real.csv", "old");
    // The link is relative and resolved from its own folder, so it points at real.csv next to it.
    std::filesystem::create_symlink("real.csv", folder / "link.csv");
    makeFifo(folder / "fifo");
    makeNullDevice(folder / "null");
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        QAction *action;
        const char *target;
        const char *reason;   // nullptr: saved
    };
    // Opening a FIFO for writing normally waits for a reader; opened without waiting, it fails
    // with "No such device or address", the text expected here for both kinds of save.
    const Case cases[] = {
        {actions->saveRecordAction, "link.csv", nullptr},
        {actions->savePictureAction, "null", nullptr},
        {actions->saveRecordAction, "folder", "Is a directory"},
        // Nobody reads the FIFO: the box says so at once instead of the window hanging.
        {actions->savePictureAction, "fifo", "No such device or address"},
        {actions->saveRecordAction, "fifo", "No such device or address"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        ui::ScriptedFiles files;
        files.answers = {path(c.target)};
        messages.shown.clear();
        c.action->trigger();
        if (!c.reason) {
            EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text,
                      "Speichern von '" + path(c.target) + "' fehlgeschlagen: " + QString::fromUtf8(c.reason));
        }
    }
    // The record replaced the text "old" in the link's target. The lines below check that link,
    // FIFO and device are still what they were and have not been replaced by an ordinary file.
    EXPECT_EQ(registry::loadRecord(folder / "real.csv"), *shown);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.csv"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo"));
    EXPECT_TRUE(std::filesystem::is_character_file(folder / "null"));
    // Also shows that no temporary file was left behind by any of the five saves.
    EXPECT_EQ(filesInDir(), (QStringList{"fifo", "folder", "link.csv", "null", "real.csv"}));
}
#endif

TEST_F(RecordActionsTest, PictureIsTheDrawingAreaPixelForPixelWithoutTheCursorLines)
{
    showRecord();
    window.show();
    const QImage before = area->image();
    // A drag shows the two cursor lines over the picture.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 30, Qt::LeftButton, Qt::LeftButton);
    // Events sent with sendEvent are handled before it returns, so the cursors can be checked at
    // once without running the event loop.
    QMouseEvent move = mouse(QEvent::MouseMove, 90, Qt::NoButton, Qt::LeftButton);
    QApplication::sendEvent(area, &press);
    QApplication::sendEvent(area, &move);
    ASSERT_EQ(actions->cursors().lineColumns(), (std::pair{30, 90}));
    // grab() renders the widget as it is seen, with the lines over it, while image() gives the
    // picture alone. Column 90 is that of the second cursor and far from the diagonal, so a
    // difference there comes from the line.
    const QImage shownOnScreen = area->grab().toImage();
    EXPECT_NE(shownOnScreen.pixelColor(90, 5), before.pixelColor(90, 5)) << "line on the screen";
    EXPECT_EQ(area->image(), before) << "never drawn into the picture";

    ui::ScriptedFiles files;
    files.answers = {path("picture.png")};
    actions->savePictureAction->trigger();
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
    EXPECT_EQ(files.asked.at(0).request.proposedName, "tarnel-2026-12-16-145502.png");
    // Images of different pixel formats don't compare equal, and a PNG may load in another one,
    // hence the conversion. The clipboard picture is treated the same way.
    EXPECT_EQ(QImage(path("picture.png")).convertToFormat(before.format()), before);
    EXPECT_EQ(filesInDir(), QStringList{"picture.png"});

    actions->copyPictureAction->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(before.format()), before);
}

// Runs without a record: the picture can be saved all the same. Only the path and the start of the
// sentence are checked, not the wording of the reason.
TEST_F(RecordActionsTest, PictureIntoAMissingFolderShowsPathAndReason)
{
    ui::ScriptedFiles files;
    const QString target = path("missing") + "/picture.png";
    files.answers = {target};
    actions->savePictureAction->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Speichern von '" + target + "' fehlgeschlagen: "))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(RecordActionsTest, MeasurementWindowOpensBesideTheScopeAndCloses)
{
    window.move(100, 100);
    window.show();
    showRecord();
    ui::MeasurementWindow &table = actions->measurementWindow();
    EXPECT_FALSE(table.isVisible());

    actions->measurementsAction->trigger();
    ASSERT_TRUE(table.isVisible());
    EXPECT_TRUE(actions->measurementsAction->isChecked());
    EXPECT_EQ(table.windowTitle(), "Messwerte");
    // The frame includes the border that the window system draws, so the table must not cover that
    // either.
    EXPECT_GT(table.x(), window.frameGeometry().right());
    // At first over the whole record, with the shown samples to choose.
    using Part = ui::MeasurementWindow::Part;
    ASSERT_TRUE(table.partChoice(Part::Whole).isChecked());
    EXPECT_EQ(table.partChoice(Part::Whole).text(), "Ganze Aufnahme (2050 Werte)");
    EXPECT_EQ(table.partChoice(Part::Shown).text(), QString::fromUtf8("Angezeigt (Werte 0–119)"));
    // The maximum of B tells the two parts apart: 255 over the whole record, 119 over the shown
    // samples.
    EXPECT_EQ(table.valueText(1, ui::MeasurementWindow::Row::Maximum), "255");
    table.partChoice(Part::Shown).click();
    // Over samples 0..119: A a square 40..200 of period 50, B 0..119 with one gap.
    using Row = ui::MeasurementWindow::Row;
    // A has 70 samples of 200 and 50 of 40, so the mean is 16000 / 120 = 133.3. The RMS value is
    // taken about that mean: 160 × √(70/120 × 50/120) = 78.9; with the mean included it would be
    // 154.9. The duty cycle is 50 % and not 70/120 = 58 %, so it counts whole periods. B never
    // repeats within the 120 samples, which leaves its period and frequency as dashes.
    const std::vector<std::tuple<int, Row, QString>> values = {
        {0, Row::Minimum, "40"},           {0, Row::Maximum, "200"},
        {0, Row::PeakToPeak, "160"},       {0, Row::Mean, "133,3"},
        {0, Row::Period, QString::fromUtf8("50,00 µs")},
        {0, Row::Frequency, "20,00 kHz"},  {1, Row::Minimum, "0"},
        {1, Row::Maximum, "119"},          {1, Row::Period, QString::fromUtf8("—")},
        {1, Row::Frequency, QString::fromUtf8("—")},
        // A square of duty 50 % (70 of the 120 samples high) with steps: edges of 0.8
        // samples; B one rising ramp 0..119: 80 % of it.
        {0, Row::Rms, "78,9"},             {0, Row::DutyCycle, "50,0 %"},
        {0, Row::RiseTime, QString::fromUtf8("0,800 µs")},
        {0, Row::FallTime, QString::fromUtf8("0,800 µs")},
        {1, Row::RiseTime, QString::fromUtf8("95,20 µs")},
        {1, Row::DutyCycle, QString::fromUtf8("—")},
        {1, Row::FallTime, QString::fromUtf8("—")},
    };
    for (const auto &[channel, row, text] : values)
        EXPECT_EQ(table.valueText(channel, row), text) << channel << " " << int(row);

    actions->measurementsAction->trigger();
    EXPECT_FALSE(table.isVisible());
    EXPECT_FALSE(actions->measurementsAction->isChecked());
    actions->measurementsAction->trigger();
    // Closing the window directly bypasses the action, whose check mark must follow all the same.
    table.close();
    EXPECT_FALSE(actions->measurementsAction->isChecked()) << "closed by its own button";
}

TEST_F(RecordActionsTest, HoverAndDragReadValuesOffTheRecordAndLeavingShowsTheStatusAgain)
{
    showRecord();
    const ui::CursorOverlay &cursors = actions->cursors();
    QMouseEvent hover = mouse(QEvent::MouseMove, 20, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(area, &hover);
    // Sample 20 lies in the first high half of A, and B has its gap there, shown as a dash.
    EXPECT_EQ(cursors.readout(), QString::fromUtf8("Abtastwert 20   t = 20,00 µs   A = 200   B = —"));
    EXPECT_FALSE(cursors.lineColumns());

    QMouseEvent press = mouse(QEvent::MouseButtonPress, 10, Qt::LeftButton, Qt::LeftButton);
    QMouseEvent drag = mouse(QEvent::MouseMove, 35, Qt::NoButton, Qt::LeftButton);
    QApplication::sendEvent(area, &press);
    QApplication::sendEvent(area, &drag);
    // Differences are the end minus the start: A goes from 200 at sample 10 to 40 at 35, B from 10
    // to 35. 25 samples of 1 µs give 25 µs and 40 kHz.
    EXPECT_EQ(cursors.readout(),
              QString::fromUtf8("Δt = 25,00 µs   1/Δt = 40,00 kHz   ΔA = -160   ΔB = 25"));
    EXPECT_EQ(cursors.lineColumns(), (std::pair{10, 35}));

    // The cursors and their values stay after the release, also with the pointer away.
    const QString deltas = cursors.readout();
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 35, Qt::LeftButton, Qt::NoButton);
    QApplication::sendEvent(area, &release);
    EXPECT_EQ(cursors.lineColumns(), (std::pair{10, 35}));
    EXPECT_EQ(cursors.readout(), deltas);
    // A move without a held button must not bring back the hover readout while the cursors are
    // set.
    QMouseEvent elsewhere = mouse(QEvent::MouseMove, 80, Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(area, &elsewhere);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    EXPECT_EQ(cursors.readout(), deltas);

    // A new capture: the lines stay on their samples, the values are the new ones.
    shown->b[35] = 100;
    actions->shownChanged();
    EXPECT_EQ(cursors.lineColumns(), (std::pair{10, 35}));
    EXPECT_TRUE(cursors.readout().endsWith(QString::fromUtf8("ΔB = 90"))) << cursors.readout().toStdString();

    // A click without a drag clears them; the hover readout returns, and leaving shows
    // the status line again.
    QMouseEvent click = mouse(QEvent::MouseButtonPress, 60, Qt::LeftButton, Qt::LeftButton);
    QMouseEvent clickUp = mouse(QEvent::MouseButtonRelease, 61, Qt::LeftButton, Qt::NoButton);
    QApplication::sendEvent(area, &click);
    QApplication::sendEvent(area, &clickUp);
    EXPECT_FALSE(cursors.lineColumns());
    EXPECT_TRUE(cursors.readout().startsWith("Abtastwert 61"));
    // Set while a readout is active; after leaving, the line has to show this newer text and not
    // the one from before the hover.
    status->setText("a capture meanwhile");
    QApplication::sendEvent(area, &leave);
    EXPECT_EQ(cursors.readout(), QString());
    EXPECT_EQ(status->text(), "a capture meanwhile");
}

TEST(CursorTexts, DeltasNeedDataAtBothEnds)
{
    record::Record r = squareRecord();
    r.a[5] = record::kNoData;
    // Both ends on the same sample give a time of 0, for which 1/Δt is a dash instead of a
    // division by zero. The last argument decides whether B is listed.
    EXPECT_EQ(ui::dragText(r, 5, 5, false), QString::fromUtf8("Δt = 0,000 µs   1/Δt = —   ΔA = —"));
    // Dragging to the left makes the time negative, but the frequency is taken from its size: 1 /
    // 9 µs = 111.1 kHz. A goes from 40 at sample 30 to 200 at 21.
    EXPECT_EQ(ui::dragText(r, 30, 21, true),
              QString::fromUtf8("Δt = -9,000 µs   1/Δt = 111,1 kHz   ΔA = 160   ΔB = -9"));
    EXPECT_EQ(ui::hoverText(r, 5, false), QString::fromUtf8("Abtastwert 5   t = 5,000 µs   A = —"));
}

} // namespace
