// Saving and opening records in the window: an opened record sets the controls as clicks
// would (the next request is the captured one's), draws as the capture did, stops the
// cycle; a file that fails changes nothing.
#include "borvis/core/Board.h"
#include "borvis/tests/FormFixture.h"
#include "registry/RecordFiles.h"
#include "registry/Registry.h"
#include "scopewindow/RecordActions.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>

namespace {

// A ramp that wraps at 256: samples(5, 200) runs 200, 205 up to 255 at i = 11, then goes on with
// 4. Different factors and offsets keep the two channels apart in the picture.
std::vector<int> samples(int factor, int offset)
{
    std::vector<int> values;
    for (int i = 0; i < borvis::kSamplesPerChannel; ++i)
        values.push_back((i * factor + offset) % 256);
    return values;
}

class RecordsTest : public FormFixture {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    void saveTo(const QString &file) { files.answer(form->recordActions().saveRecordAction, file); }
    void openFrom(const QString &file) { files.answer(form->recordActions().openRecordAction, file); }

    // What the user sees of the settings, joined for readable failures.
    std::string visibleState() const
    {
        // The source buttons have no checked state to read here, so their font size stands for the
        // choice; the edge shows in whether SpeedButton1 is hidden.
        QStringList state;
        for (int i = 1; i <= 10; ++i)
            state << QString::number(control<QRadioButton>(("RadioButton" + std::to_string(i)).c_str())->isChecked());
        for (const char *name : {"Button7", "Button8", "Button10"})
            state << QString::number(control(name)->font().pixelSize());
        state << QString::number(control("SpeedButton1")->isHidden())
              << QString::number(control("Label12")->isHidden()) << edit("Edit1")->text()
              << edit("Edit4")->text();
        return state.join(" | ").toStdString();
    }

    // The request the next single shot sends.
    std::vector<int> nextRequest()
    {
        // Drops the bytes of earlier captures, so that what is taken after the click belongs to
        // this shot alone. The shot replaces the window's record and picture, so callers must read
        // or save those first.
        takeSent();
        scriptReply(1, samples(1, 0), samples(1, 0));
        click("Button9");
        std::vector<int> sent = takeSent();
        sent.resize(5);
        return sent;
    }

    QTemporaryDir dir;
    ui::ScriptedFiles files;
};

TEST_F(RecordsTest, OpenedRecordSetsTheControlsAsClicksWouldAndDrawsAsTheCaptureDid)
{
    struct Case {
        const char *timebase;
        const char *source;
        bool falling;
        const char *level;
    };
    // Together the rows take each source button, both edges and the two ends of the level range, 0
    // and 255.
    const Case cases[] = {
        {"RadioButton1", "Button7", false, "123"},
        {"RadioButton10", "Button10", true, "255"},
        {"RadioButton7", "Button8", true, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.timebase);
        open();
        click(c.timebase);
        click(c.source);
        if (c.falling)
            click("SpeedButton1");
        edit("Edit1")->setText(QString::fromLatin1(c.level));
        scriptReply(7, samples(3, 10), samples(5, 200));
        click("Button9");
        // Picture, controls and file are taken before nextRequest, whose own capture draws other
        // samples over these.
        const QImage captured = paintBox()->image();
        const std::string state = visibleState();
        saveTo(path("rec.csv"));
        const std::vector<int> request = nextRequest();

        // A new window on a reset line: only the file carries anything over from the first one.
        open();
        openFrom(path("rec.csv"));

        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join("; ").toStdString();
        EXPECT_EQ(visibleState(), state);
        EXPECT_EQ(paintBox()->image(), captured) << "the same picture, pixel for pixel";
        // Only the start is compared, because the capture time that follows differs from run to
        // run.
        EXPECT_TRUE(control<QLabel>("StatusLine")->text().startsWith("Datei rec.csv, aufgenommen "));
        EXPECT_EQ(nextRequest(), request);
    }
}

TEST_F(RecordsTest, OpeningStopsTheRunningCycle)
{
    open();
    scriptReply(1, samples(1, 0), samples(2, 0));
    click("Button9");
    saveTo(path("rec.csv"));
    click("start");
    auto *timer = form->findChild<QTimer *>("Timer1");
    // Without this check the test would also pass if the cycle had never started.
    ASSERT_TRUE(timer->isActive());

    openFrom(path("rec.csv"));

    EXPECT_FALSE(timer->isActive());
}

TEST_F(RecordsTest, AFileThatFailsChangesNothingInTheWindow)
{
    open();
    scriptReply(1, samples(1, 0), samples(2, 0));
    click("Button9");
    saveTo(path("rec.csv"));
    std::string text = record::formatRecord(
        registry::loadRecord(path("rec.csv").toStdString(), &borvis::kBoard));
    // The cut falls just before the row of sample 450 and keeps the line break ahead of it, so
    // rows 0 to 449 stay whole: 450 of the 451 expected.
    const std::size_t row = text.find("\n450,");
    std::ofstream(path("short.csv").toStdString(), std::ios::binary) << text.substr(0, row + 1);
    // Moves the source away from the one in the file, so that a failed opening that still set
    // controls would change the visible state.
    click("Button10");
    const QImage before = paintBox()->image();
    const std::string state = visibleState();

    openFrom(path("short.csv"));

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.endsWith("Zeile 462: 451 Datenzeilen erwartet, nur 450 gefunden"))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(visibleState(), state);
    EXPECT_EQ(paintBox()->image(), before);
}

} // namespace
