// Saving and opening records in the window, and the measurements and cursors over the
// scroll window: an opened record sets the controls as clicks would and draws as the
// capture did; a file that fails changes nothing.
#include "analysis/MeasureColumns.h"
#include "measure/Format.h"
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/CursorOverlay.h"
#include "scopewindow/MeasurementWindow.h"
#include "scopewindow/RecordActions.h"
#include "tarnel/core/Board.h"
#include "tarnel/display/Geometry.h"
#include "tarnel/tests/WindowFixture.h"
#include "widgets/testing/OptionGroups.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <fstream>

namespace {

using namespace tarnel_test;

struct Choice {
    int timebase;
    // A pointer to the button member lets the table name a trigger source before a window exists;
    // choose applies it to the form it is given.
    QPushButton *tarnel::TForm1::*source;
    bool falling;
    bool twoChannels;
    int threshold;
};

// Clicks the controls a user would click for `c`.
void choose(tarnel::TForm1 &form, const Choice &c)
{
    form.RadioButtons[std::size_t(c.timebase)]->click();
    (form.*c.source)->click();
    // The edge and channel buttons are clicked only to leave the rising edge and two-channel mode.
    // The function therefore expects a window that still has these two settings.
    if (c.falling)
        form.SteigendeFlanke->click();
    if (!c.twoChannels)
        form.ZKanal->click();
}

// What the user sees of the settings, joined for readable failures.
std::string visibleState(const tarnel::TForm1 &form)
{
    // Besides the settings themselves, the string holds font sizes, hidden flags and the checked
    // button. Settings that are right behind controls that look wrong would still make two strings
    // differ.
    return QStringList{form.windowTitle(),
            QString::number(form.settings().Zeitbasis),
            QString::number(form.settings().Linienabstand),
            QString::number(tarnel::Steuerbyte(form.settings())),
            QString::number(form.RadioButtons[std::size_t(form.settings().Zeitbasis)]->isChecked()),
            QString::number(form.AKanal->font().pixelSize()),
            QString::number(form.BKanal->font().pixelSize()),
            QString::number(form.Externtrigger->font().pixelSize()),
            QString::number(form.Label5->isHidden()),
            QString::number(form.SteigendeFlanke->isHidden()),
            QString::number(form.ZKanal->isHidden()),
            form.TriggerWert->text()}
        .join(" | ")
        .toStdString();
}

class RecordsTest : public WindowFixture {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // The scripted files supply the name that the file dialog would ask for.
    void saveTo(const QString &file) { files.answer(form->recordActions().saveRecordAction, file); }
    void openFrom(const QString &file) { files.answer(form->recordActions().openRecordAction, file); }

    // The folder and the files saved in it are removed with the fixture.
    QTemporaryDir dir;
    ui::ScriptedFiles files;
};

TEST_F(RecordsTest, OpenedRecordSetsTheControlsAsClicksWouldAndDrawsAsTheCaptureDid)
{
    // Together the cases use the three trigger sources, both edges and both channel modes, with
    // thresholds from 0 to 250.
    const Choice cases[] = {
        {0, &tarnel::TForm1::AKanal, false, true, 128},
        {11, &tarnel::TForm1::Externtrigger, true, true, 3},
        {7, &tarnel::TForm1::BKanal, true, false, 250},
        {4, &tarnel::TForm1::AKanal, false, false, 0},
    };
    for (const Choice &c : cases) {
        SCOPED_TRACE(c.timebase);
        open();
        choose(*form, c);
        // The two channels run differently, so a swap would show: sample 100 is 188 on A and 211
        // on B.
        singleShot(c.threshold, [](int i) { return (i * 7) % 256; },
                   [](int i) { return 255 - (i * 3) % 256; });
        form->ScrollBar1->setValue(321);
        // The picture, state and samples are copied now, because form is a new window after the
        // next open().
        const QImage captured = image();
        const std::string state = visibleState(*form);
        const tarnel::Record werte = form->record();
        saveTo(path("rec.csv"));

        open();
        // The picture depends on the scroll position, so it must match before the file is opened.
        form->ScrollBar1->setValue(321);
        openFrom(path("rec.csv"));

        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
        EXPECT_EQ(visibleState(*form), state);
        // Also when the file's timebase is the one checked already.
        EXPECT_EQ(ui::checkedIndexes({form->RadioButtons.begin(), form->RadioButtons.end()}),
                  std::vector<int>{c.timebase});
        EXPECT_EQ(form->record().WerteA, werte.WerteA);
        // A one-channel file carries no samples of B, so there is nothing to compare then.
        if (c.twoChannels) {
            EXPECT_EQ(form->record().WerteB, werte.WerteB);
        }
        EXPECT_EQ(image(), captured) << "the same picture, pixel for pixel";
        // Only the start is compared, since the time of the capture follows it.
        EXPECT_TRUE(form->statusText().startsWith("Datei rec.csv, aufgenommen "))
            << form->statusText().toStdString();
    }
}

TEST_F(RecordsTest, OpeningStopsTheRunningCycle)
{
    open();
    singleShot(128, constant(100));
    saveTo(path("rec.csv"));
    form->Start->click();
    // The cycle has to be running here, or the check after opening would pass without anything
    // being stopped.
    ASSERT_TRUE(form->Timer1->isActive());

    openFrom(path("rec.csv"));

    EXPECT_FALSE(form->Timer1->isActive());
    // The buttons must follow the timer: Start is offered again and Stopp is gone.
    EXPECT_FALSE(form->Start->isHidden());
    EXPECT_TRUE(form->Stopp->isHidden());
}

TEST_F(RecordsTest, AFileThatFailsChangesNothingInTheWindow)
{
    open();
    singleShot(128, constant(100), constant(30));
    saveTo(path("good.csv"));
    std::string text = record::formatRecord(
        registry::loadRecord(path("good.csv").toStdString(), &tarnel::kBoard));
    // The search begins with the line break so that it matches a whole line, and + 1 steps over
    // it. The 14 characters are sample 5 with its time and both values; 100 becomes 300, above the
    // limit of 255.
    text.replace(text.find("\n5,5e-06,100,30\n") + 1, 14, "5,5e-06,300,30");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the window reads it.
    std::ofstream(path("bad.csv").toStdString(), std::ios::binary) << text;
    // These clicks move the window away from the settings stored in the file. If part of the bad
    // file were applied before the error, the state or the picture would change.
    form->BKanal->click();
    form->ZKanal->click();
    const QImage before = image();
    const std::string state = visibleState(*form);
    const tarnel::Record werte = form->record();
    const QString status = form->statusText();

    openFrom(path("bad.csv"));

    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the end of the text is compared, which names the line, the value and the allowed range.
    EXPECT_TRUE(messages.shown[0].text.endsWith("Zeile 17: '300' ist kein Abtastwert (0 bis 255)"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(visibleState(*form), state);
    EXPECT_EQ(form->record().WerteA, werte.WerteA);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(form->statusText(), status);
}

TEST_F(RecordsTest, SavingWaitsForARecordAndWritesTheCapturedSettings)
{
    open();
    // Without a capture there is nothing to save.
    EXPECT_FALSE(form->recordActions().saveRecordAction->isEnabled());
    form->RadioButtons[2]->click();
    singleShot(77, constant(10), constant(20));
    EXPECT_TRUE(form->recordActions().saveRecordAction->isEnabled());
    // A setting changed after the capture belongs to the next one, not to this record.
    form->RadioButtons[5]->click();
    saveTo(path("rec.csv"));
    const record::Record saved = registry::loadRecord(path("rec.csv").toStdString());
    // This is the caption for button 2, which was checked during the capture; button 5 came later
    // and must not appear.
    EXPECT_EQ(saved.timebase, "100us/T.");
    EXPECT_EQ(saved.threshold, 77);
    EXPECT_EQ(saved.reply, (record::Reply{4101, 4101, false}));
    EXPECT_EQ(saved.b, std::vector<std::int32_t>(tarnel::kSamplesPerChannel, 20));
    EXPECT_TRUE(files.asked.at(0).request.proposedName.startsWith("tarnel-"));
}

TEST_F(RecordsTest, MeasurementsOfTheWholeRecordOrOfTheScrollWindowAndTheChannelsShown)
{
    open();
    // A steps from 50 to 200 between samples 1000 and 1001, so each choice of samples gives a mean
    // that can be worked out by hand.
    singleShot(128, [](int i) { return i <= 1000 ? 50 : 200; }, constant(9));
    form->recordActions().measurementsAction->trigger();
    const ui::MeasurementWindow &table = form->recordActions().measurementWindow();
    using Row = ui::MeasurementWindow::Row;
    using Part = ui::MeasurementWindow::Part;
    EXPECT_TRUE(table.partChoice(Part::Whole).isChecked());
    EXPECT_EQ(table.partChoice(Part::Whole).text(), "Ganze Aufnahme (2050 Werte)");
    EXPECT_FALSE(table.partChoice(Part::Shown).isHidden());
    EXPECT_TRUE(table.showsChannelB());

    // The whole record's values stay whatever the scroll window shows: 1001 of 50, 1049 of 200.
    for (int start : {0, tarnel::kLastWindowStart, 600}) {
        // The loop ends at 600, and the checks after it rely on that position.
        form->ScrollBar1->setValue(start);
        EXPECT_EQ(table.valueText(0, Row::Minimum), "50");
        EXPECT_EQ(table.valueText(0, Row::Maximum), "200");
        // (1001 * 50 + 1049 * 200) / 2050 = 126.76, shown with one decimal and a comma.
        EXPECT_EQ(table.valueText(0, Row::Mean), "126,8");
    }

    table.partChoice(Part::Shown).click();
    // The window shows the 500 samples after its start, so 600 gives 601 to 1100, which takes in
    // the step.
    EXPECT_EQ(table.partChoice(Part::Shown).text(), QString::fromUtf8("Angezeigt (Werte 601–1100)"));
    EXPECT_EQ(table.valueText(0, Row::Mean), "80,0");   // 400 of 50, 100 of 200
    form->ScrollBar1->setValue(0);
    EXPECT_EQ(table.partChoice(Part::Shown).text(), QString::fromUtf8("Angezeigt (Werte 1–500)"));
    EXPECT_EQ(table.valueText(0, Row::Minimum), "50");
    // Samples 1 to 500 lie before the step, so minimum and maximum agree.
    EXPECT_EQ(table.valueText(0, Row::Maximum), "50");
    form->ScrollBar1->setValue(tarnel::kLastWindowStart);
    // From 1549 the window covers samples 1550 to 2049, past the step.
    EXPECT_EQ(table.valueText(0, Row::Minimum), "200");

    form->ZKanal->click();
    // The bar stood at 1549, so this is a real move and brings the drawing after which B must be
    // gone from the table.
    form->ScrollBar1->setValue(0);
    EXPECT_FALSE(table.showsChannelB());
}

TEST_F(RecordsTest, WholeRecordMeasurementsAreThoseOfTheCommandLineForTheSameFile)
{
    open();
    // A square wave of period 80 samples on A, a slower ramp on B: the scroll window's
    // 500 samples measure otherwise than the whole record.
    singleShot(77, [](int i) { return (i / 40) % 2 ? 200 : 30; }, [](int i) { return (i * 7 / 10) % 256; });
    saveTo(path("rec.csv"));
    form->ScrollBar1->setValue(300);
    form->recordActions().measurementsAction->trigger();
    ui::MeasurementWindow &table = form->recordActions().measurementWindow();

    // boardctl measure's row for the saved file: time, then each channel's fields.
    const record::Record saved = registry::loadRecord(path("rec.csv").toStdString());
    // The row and the header are split alike, so a field can be found by its column name and not
    // by a fixed position.
    const QStringList fields = QString::fromStdString(analysis::measureRow(saved, true)).split(',');
    const QStringList names = QString::fromStdString(analysis::measureHeader(true)).split(',');
    ASSERT_EQ(fields.size(), names.size());
    int compared = 0;
    for (int channel = 0; channel < 2; ++channel)
        for (const measure::QuantityInfo &info : measure::kQuantities) {
            const QString name = QString::fromLatin1(channel == 0 ? "a_" : "b_") + QString::fromLatin1(info.field);
            const QString field = fields.at(names.indexOf(name));
            SCOPED_TRACE(name.toStdString() + " = " + field.toStdString());
            // An empty field means the quantity could not be measured, for which the table shows
            // its own text. Other fields go through the same formatting as the table, so that
            // rounding cannot cause a difference.
            const QString expected = field.isEmpty() ? QString::fromUtf8(measure::kNoValue)
                                                     : QString::fromStdString(measure::formatQuantity(info, field.toDouble()));
            EXPECT_EQ(table.valueText(channel, info.quantity), expected);
            compared += !field.isEmpty();
        }
    // At least 16 fields must hold a number; otherwise a file with empty fields throughout would
    // pass.
    EXPECT_GE(compared, 16);
    // The scroll window measures otherwise: its mean of B is not the record's.
    const QString wholeMean = table.valueText(1, measure::Quantity::Mean);
    table.partChoice(ui::MeasurementWindow::Part::Shown).click();
    EXPECT_NE(table.valueText(1, measure::Quantity::Mean), wholeMean);
}

TEST_F(RecordsTest, CursorReadsTheSampleUnderThePointerInTheScrollWindow)
{
    open();
    // A's value gives away the sample's number modulo 256: sample 599 reads 599 - 512 = 87.
    singleShot(128, [](int i) { return i % 256; }, constant(9));
    form->ScrollBar1->setValue(100);
    // With the window at 100, column x reads sample 100 + x. Column 0 is the exception: it reads
    // 101, the first sample of the window, just as the trace is drawn. The times follow from 1 µs
    // per sample.
    const std::vector<std::pair<int, QString>> cases = {
        {0, QString::fromUtf8("Abtastwert 101   t = 101,0 µs   A = 101   B = 9")},
        {10, QString::fromUtf8("Abtastwert 110   t = 110,0 µs   A = 110   B = 9")},
        {499, QString::fromUtf8("Abtastwert 599   t = 599,0 µs   A = 87   B = 9")},
    };
    for (const auto &[x, text] : cases) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 50), QPointF(x, 50), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move before it returns, so the readout can be checked straight
        // away.
        QApplication::sendEvent(form->PaintBox1, &move);
        EXPECT_EQ(form->recordActions().cursors().readout(), text);
    }
}

} // namespace
