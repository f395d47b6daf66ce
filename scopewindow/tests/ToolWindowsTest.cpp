// The "Spektrum" and "XY-Darstellung" tool windows on a small host window with the shared
// record actions: their pictures pixel for pixel (grid, peak column, the XY circle), the
// window function, the frequency cursors, computing only while open, and their pictures
// saved exactly as shown; and where the tool windows open, and open again at a next start.
#include "registry/Registry.h"
#include "scopewindow/CursorPair.h"
#include "scopewindow/FrequencyPlot.h"
#include "scopewindow/FrequencyWindow.h"
#include "scopewindow/MeasurementWindow.h"
#include "scopewindow/RecordActions.h"
#include "scopewindow/XyPlot.h"
#include "scopewindow/XyWindow.h"
#include "scopewindow/ZoomGesture.h"
#include "widgets/Colors.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"
#include "widgets/testing/ScriptedFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

using namespace ui;

// Synthetic records with known tones go in, and pixels, readouts and window positions come out.
// showRecord() stores a record and notifies RecordActions, which reads it back through the
// ScopeView callbacks; the toggle actions open and close the tool windows. Expected pixels are
// found with the plots' own mapping functions, and a few fixed offsets pin those mappings down.
// Events are sent synchronously, so most results can be read right after the call. The last tests
// build scope windows of their own, because remembered places and reopening depend on QSettings
// outliving a window.
constexpr int kSamples = 451;
constexpr double kSecondsPerSample = 1e-5;   // half the sample rate: 50 kHz
constexpr double kNyquist = 50'000;
// The axis of an unzoomed linear spectrum, which most expected columns are computed on.
constexpr ui::frequencyplot::FrequencyAxis kWhole{0, kNyquist};
constexpr int kShown = 400;                  // samples the host window "shows"

// A fixed capture time keeps the records, and what is drawn from them, independent of the clock.
record::Timestamp stamp()
{
    using namespace std::chrono;
    return record::Timestamp(sys_days(year(2026) / 12 / 16)) + hours(14) + minutes(55) + seconds(2);
}

// Full-scale sine of `bin` periods over the record, or its cosine.
std::vector<std::int32_t> wave(double bin, double amplitude, bool cosine = false)
{
    std::vector<std::int32_t> samples;
    for (int i = 0; i < kSamples; ++i) {
        // A whole-numbered `bin` fits that many full periods into the record, so the tone falls on
        // one spectral line instead of leaking between two.
        const double phase = 2 * std::numbers::pi * bin * i / kSamples;
        // Centred on 127.5, an amplitude of 127.5 uses the full range 0 to 255, and 31.875 covers
        // about 96 to 159. Rounding goes away from zero at halves: a sine starts at 127.5 and is
        // stored as 128.
        samples.push_back(std::int32_t(std::lround(127.5 + amplitude * (cosine ? std::cos(phase) : std::sin(phase)))));
    }
    return samples;
}

bool sameColor(const QImage &image, int x, int y, QColor color)
{
    // Only red, green and blue are compared: QColor::rgb() reports every colour as opaque, so the
    // image's alpha does not matter.
    return image.pixelColor(x, y).rgb() == color.rgb();
}

// The topmost pixel of `color` inside the spectrum's grid, as (column, row).
std::optional<QPoint> topmost(const QImage &image, QColor color)
{
    using namespace frequencyplot;
    // Rows are the outer loop, so the first hit is the highest pixel and, within a row, the
    // leftmost. The frame's own rows and columns are left out.
    for (int y = kPlotTop + 1; y < kPlotTop + kPlotHeight; ++y)
        for (int x = kPlotLeft + 1; x < kPlotLeft + kPlotWidth - 1; ++x)
            if (sameColor(image, x, y, color))
                return QPoint(x, y);
    return std::nullopt;
}

QMouseEvent mouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The height is fixed at 100 because only the column matters to these gestures; local and
    // global positions are simply the same.
    return QMouseEvent(type, QPointF(x, 100), QPointF(x, 100), button, buttons, modifiers);
}

// A drag with the left button from column `from` to `to`, released there.
void drag(QWidget &area, int from, int to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The three events follow Qt's convention: a move names no button but reports the left one as
    // held, and a release names the button and reports none held. Handlers that look at buttons()
    // rely on this difference.
    QMouseEvent press = mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    QMouseEvent move = mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(&area, &press);
    QApplication::sendEvent(&area, &move);
    QApplication::sendEvent(&area, &release);
}

// Holds the record, the channel switch and the host window that the view's callbacks refer to. A
// test changes `shown` or `channelB` and then calls shownChanged(); changing them alone updates
// nothing.
class ToolWindowsTest : public ::testing::Test {
protected:
    ToolWindowsTest()
    {
        window.resize(300, 120);
        area = new PaintBox({kShown, 60}, Qt::white, &window);
        status = new QLabel(&window);
        status->setGeometry(0, 80, 300, 16);
        ScopeView view;
        view.board = registry::findScopeBoard("borvis");
        // Null until the first record is shown, and looked up anew on every call, so replacing
        // `shown` is enough to change what the tools see.
        view.shownRecord = [this] { return shown ? &*shown : nullptr; };
        // Samples 10 to 409 of the 451 are shown. The offset and the shorter length let a test
        // tell the shown span from the whole record.
        view.shownSpan = [this] { return ShownSpan{10, kShown, channelB}; };
        view.sampleAtColumn = [](int x) { return x; };
        view.columnOfSample = [](int index) { return index; };
        // No record is opened from a file in these tests, so the callback for one does nothing.
        actions = new RecordActions(window, *area, *status, view, [](const record::Record &) {});
    }

    // A on bin 30, full scale; B on bin 75 at a quarter of it (-12 dBFS).
    void showRecord(std::vector<std::int32_t> a = wave(30, 127.5), std::vector<std::int32_t> b = wave(75, 31.875))
    {
        record::Record r;
        r.board = registry::findScopeBoard("borvis");
        r.captured = stamp();
        r.timebase = "50us/Teil";
        r.secondsPerSample = kSecondsPerSample;
        // 903 is 1 + 2 * 451: the first byte and two channels of kSamples each.
        r.reply = {903, 903, false};
        r.a = std::move(a);
        r.b = std::move(b);
        // Stored before the notification, since the tools fetch the record through shownRecord.
        shown = r;
        actions->shownChanged();
    }

    // The record lasts 451 * 10 µs = 4.51 ms, so one bin is about 221.7 Hz wide and bin 30 lies
    // near 6652 Hz.
    static double binHertz(double bin) { return bin / (kSamples * kSecondsPerSample); }

    QTemporaryDir dir;
    RecordingMessages messages;
    QWidget window;
    PaintBox *area;
    QLabel *status;
    std::optional<record::Record> shown;
    bool channelB = true;
    RecordActions *actions;
};

TEST_F(ToolWindowsTest, SpectrumShowsEachChannelsPeakAtItsColumnOverTheDbGrid)
{
    using namespace frequencyplot;
    showRecord();
    actions->spectrumAction->trigger();
    FrequencyWindow &spectrum = actions->frequencyWindow();
    ASSERT_TRUE(spectrum.isVisible());
    EXPECT_TRUE(actions->spectrumAction->isChecked());
    const QImage image = spectrum.plot().image();
    ASSERT_EQ(image.size(), kImageSize);

    // Hann on a bin puts the whole sine in it: the peak vertex at its level and frequency.
    const struct {
        QColor color;
        double bin;
        // A quarter of full scale is 20 * log10(0.25) = -12.04 dB.
        double dbfs;
    } traces[] = {{hotLight(), 30, 0}, {kFuchsia, 75, -12.04}};
    for (const auto &trace : traces) {
        const auto peak = topmost(image, trace.color);
        ASSERT_TRUE(peak);
        EXPECT_NEAR(peak->x(), columnOfHertz(binHertz(trace.bin), kWhole), 1);
        EXPECT_NEAR(peak->y(), rowOfDbfs(trace.dbfs), 1);
    }
    // A fixed offset checks the mapping itself, which the comparison above cannot do since it uses
    // the same function: 6652 Hz is 13.3 % of 50 kHz, hence 66 columns from the left.
    EXPECT_EQ(columnOfHertz(binHertz(30), kWhole), kPlotLeft + 66);
    // The level scale leaves 20 rows above 0 dBFS, so a full-scale peak stays clear of the frame.
    EXPECT_EQ(rowOfDbfs(0), kPlotTop + 20);

    // Frame black, a lime line every 10 dB and every 5 kHz, away from the traces' peaks.
    EXPECT_EQ(gridStepHertz(kNyquist), 5000);
    for (int y = kPlotTop; y <= kPlotTop + kPlotHeight; y += 5) {
        EXPECT_TRUE(sameColor(image, kPlotLeft, y, kBlack)) << y;
        EXPECT_TRUE(sameColor(image, kPlotLeft + kPlotWidth - 1, y, kBlack)) << y;
    }
    for (int x = kPlotLeft; x < kPlotLeft + kPlotWidth; x += 5)
        EXPECT_TRUE(sameColor(image, x, kPlotTop, kBlack)) << x;
    for (int k = 2; k < kDivisions - 4; ++k)
        EXPECT_TRUE(sameColor(image, kPlotLeft + 3, kPlotTop + k * kPixelsPerDivision, kLime)) << k;
    // Nine inner lines from 5 to 45 kHz; 0 and 50 kHz coincide with the frame, which is black.
    for (int m = 1; m < 10; ++m) {
        const int x = columnOfHertz(m * 5000.0, kWhole);
        // -25 dBFS lies midway between two level lines, so lime in that row can only come from a
        // vertical line. The next column must differ, which proves the line one pixel wide.
        EXPECT_TRUE(sameColor(image, x, rowOfDbfs(-25), kLime)) << m;
        EXPECT_FALSE(sameColor(image, x + 1, rowOfDbfs(-25), kLime)) << m;
    }

    // The peaks the corner names are those of the spectra.
    ASSERT_TRUE(spectrum.spectrum(0) && spectrum.spectrum(0)->peak);
    EXPECT_NEAR(spectrum.spectrum(0)->peak->hertz, binHertz(30), 0.1 * binHertz(1));
    ASSERT_TRUE(spectrum.spectrum(1) && spectrum.spectrum(1)->peak);
    EXPECT_NEAR(spectrum.spectrum(1)->peak->dbfs, -12.04, 0.1);
}

TEST_F(ToolWindowsTest, SpectrumComputesOnlyWhileOpenAndFollowsRecordWindowAndChannels)
{
    // Asking for the window does not open it, so its state can be inspected while it is still
    // closed.
    FrequencyWindow &spectrum = actions->frequencyWindow();
    showRecord();
    EXPECT_FALSE(spectrum.spectrum(0)) << "nothing computed while closed";
    const QImage closed = spectrum.plot().image();

    // Opening computes from the record already present; no new notification is needed.
    actions->spectrumAction->trigger();
    ASSERT_TRUE(spectrum.spectrum(0));
    EXPECT_NE(spectrum.plot().image(), closed);
    EXPECT_EQ(spectrum.windowFunction(), measure::WindowFunction::Hann);
    // Index 29 is the bin next to the tone. A Hann window leaves half the amplitude there: 20 *
    // log10(0.5) = -6.02 dB.
    EXPECT_NEAR(spectrum.spectrum(0)->dbfs[29], -6.02, 0.1) << "Hann spreads into the neighbours";

    // Chosen by its text, so the test does not depend on the order of the list.
    spectrum.windowChoice().setCurrentIndex(spectrum.windowChoice().findText(QStringLiteral("Rechteck")));
    EXPECT_EQ(spectrum.windowFunction(), measure::WindowFunction::Rect);
    // With a whole number of periods and no tapering, little besides the rounding of samples to
    // integers reaches the neighbouring bin.
    EXPECT_LT(spectrum.spectrum(0)->dbfs[29], -40) << "the rectangle keeps the bin to itself";

    // A new capture is shown at once; without channel B only A.
    showRecord(wave(40, 127.5), wave(75, 31.875));
    EXPECT_NEAR(spectrum.spectrum(0)->peak->hertz, binHertz(40), 0.1 * binHertz(1));
    channelB = false;
    actions->shownChanged();
    EXPECT_FALSE(spectrum.spectrum(1));
    EXPECT_FALSE(topmost(spectrum.plot().image(), kFuchsia));

    actions->spectrumAction->trigger();
    EXPECT_FALSE(spectrum.isVisible());
    EXPECT_FALSE(actions->spectrumAction->isChecked());
    // The record now has its tone on bin 20, yet the closed window must still answer with bin 40
    // from the last record it computed.
    showRecord(wave(20, 127.5), wave(75, 31.875));
    EXPECT_NEAR(spectrum.spectrum(0)->peak->hertz, binHertz(40), 0.1 * binHertz(1))
        << "a closed window keeps what it had";
}

TEST_F(ToolWindowsTest, FrequencyCursorsShowDeltaFStayAfterReleaseAndAClickClearsThem)
{
    using namespace frequencyplot;
    showRecord();
    actions->spectrumAction->trigger();
    FrequencyWindow &spectrum = actions->frequencyWindow();
    PaintBox &plot = spectrum.plot();
    const int from = columnOfHertz(10'000, kWhole), to = columnOfHertz(30'000, kWhole);

    // A move with no button held is a hover, which reads out the values under the pointer.
    QMouseEvent hover = mouse(QEvent::MouseMove, columnOfHertz(binHertz(30), kWhole), Qt::NoButton, Qt::NoButton);
    QApplication::sendEvent(&plot, &hover);
    // Only the first digits are compared: a column is about 100 Hz wide, so the frequency under
    // the pointer is not exactly 6,65 kHz.
    EXPECT_TRUE(spectrum.readout().startsWith(QStringLiteral("f = 6,6")));
    EXPECT_TRUE(spectrum.readout().contains(QString::fromUtf8("A = 0,0 dBFS"))) << spectrum.readout().toStdString();
    EXPECT_TRUE(spectrum.readout().contains(QStringLiteral("B = -"))) << spectrum.readout().toStdString();

    drag(plot, from, to);
    EXPECT_EQ(spectrum.cursors().lineColumns(), (std::pair{from, to}));
    // The cursors stand on whole columns, so their text comes from the frequencies of those
    // columns, not from exactly 10 and 30 kHz. The literal below pins the format with round
    // numbers.
    EXPECT_EQ(spectrum.readout(),
              frequencyCursorText(hertzAtColumn(from, kWhole), hertzAtColumn(to, kWhole)));
    EXPECT_EQ(frequencyCursorText(10'000, 30'000),
              QString::fromUtf8("f1 = 10,00 kHz   f2 = 30,00 kHz   Δf = 20,00 kHz"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plot, &leave);
    EXPECT_TRUE(spectrum.readout().contains(QString::fromUtf8("Δf"))) << "stays when the pointer leaves";

    // Press and release lie one pixel apart: so small a movement still counts as a click, which
    // clears the cursors, not as a drag that sets new ones.
    QMouseEvent click = mouse(QEvent::MouseButtonPress, 200, Qt::LeftButton, Qt::LeftButton);
    QMouseEvent clickUp = mouse(QEvent::MouseButtonRelease, 201, Qt::LeftButton, Qt::NoButton);
    QApplication::sendEvent(&plot, &click);
    QApplication::sendEvent(&plot, &clickUp);
    EXPECT_FALSE(spectrum.cursors().lineColumns());
    EXPECT_TRUE(spectrum.readout().startsWith(QStringLiteral("f = "))) << "back to the hover values";
}

// Two tones on A: bin 30 (6,65 kHz) at 100 and bin 150 (33,3 kHz) at 20 sample units.
std::vector<std::int32_t> twoTones()
{
    // The amplitudes add up to at most 120, so the samples stay between 7.5 and 247.5 before
    // rounding and nothing is clipped into extra tones.
    std::vector<std::int32_t> samples;
    for (int i = 0; i < kSamples; ++i) {
        const double phase = 2 * std::numbers::pi * i / kSamples;
        samples.push_back(std::int32_t(std::lround(127.5 + 100 * std::sin(30 * phase) + 20 * std::sin(150 * phase))));
    }
    return samples;
}

TEST_F(ToolWindowsTest, PeaksLandAtTheColumnsOfTheirFrequenciesOnEveryAxis)
{
    using namespace frequencyplot;
    showRecord();
    actions->spectrumAction->trigger();
    FrequencyWindow &spectrum = actions->frequencyWindow();
    // One axis setting to try. `axis` is what the window should arrive at, written out
    // independently of how it got there.
    struct View {
        const char *name;
        bool logarithmic;
        std::optional<std::pair<double, double>> zoom;
        FrequencyAxis axis;
    };
    // A logarithmic axis cannot begin at 0, so the whole spectrum starts at bin 1, about 222 Hz.
    // Both zoom ranges contain the two tones at 6.65 and 16.6 kHz, so each row can look for both
    // peaks.
    const View views[] = {
        {"whole, linear", false, std::nullopt, {0, kNyquist, false}},
        {"whole, logarithmic", true, std::nullopt, {binHertz(1), kNyquist, true}},
        {"zoomed, linear", false, std::pair{5000.0, 20'000.0}, {5000, 20'000, false}},
        {"zoomed, logarithmic", true, std::pair{3000.0, 30'000.0}, {3000, 30'000, true}},
    };
    for (const View &view : views) {
        SCOPED_TRACE(view.name);
        // The zoom persists from row to row, so each one starts from the whole spectrum, then sets
        // the kind of axis and zooms last.
        spectrum.wholeSpectrumAction->trigger();
        spectrum.logarithmicAxis().setChecked(view.logarithmic);
        if (view.zoom)
            spectrum.zoomTo(view.zoom->first, view.zoom->second);
        EXPECT_NEAR(spectrum.axis().lowHertz, view.axis.lowHertz, 1e-6);
        EXPECT_NEAR(spectrum.axis().highHertz, view.axis.highHertz, 1e-6);
        EXPECT_EQ(spectrum.axis().logarithmic, view.logarithmic);
        const QImage image = spectrum.plot().image();
        const struct {
            QColor color;
            double bin;
        } traces[] = {{hotLight(), 30}, {kFuchsia, 75}};
        for (const auto &trace : traces) {
            const auto peak = topmost(image, trace.color);
            ASSERT_TRUE(peak);
            EXPECT_NEAR(peak->x(), columnOfHertz(binHertz(trace.bin), view.axis), 1);
        }
        // A grid line at a round frequency inside the axis: 10 kHz is one on each.
        const int line = columnOfHertz(10'000, view.axis);
        EXPECT_TRUE(sameColor(image, line, rowOfDbfs(-25), kLime)) << line;
        // Nothing of a trace beside the grid.
        for (int y = kPlotTop; y <= kPlotTop + kPlotHeight; ++y)
            for (int x : {kPlotLeft - 3, kPlotLeft + kPlotWidth + 2})
                ASSERT_FALSE(sameColor(image, x, y, hotLight()) || sameColor(image, x, y, kFuchsia)) << x << "," << y;
    }
    // The logarithmic axis puts a decade on equal widths.
    const FrequencyAxis decades{10, 1000, true};
    // 100 Hz is one of the two decades from 10 to 1000 Hz, so it lands halfway, at column 250 of
    // 500.
    EXPECT_EQ(columnOfHertz(100, decades), kPlotLeft + 250);
    // One column spans about 0.9 % here, or 0.9 Hz at 100 Hz; half of that is the most that
    // rounding to a column can cost.
    EXPECT_NEAR(hertzAtColumn(kPlotLeft + 250, decades), 100, 0.5);
    // Each decade gets lines at 1, 2 and 5, and a line on either end of the axis is included.
    EXPECT_EQ(gridHertz({100, 10'000, true}), (std::vector<double>{100, 200, 500, 1000, 2000, 5000, 10'000}));
}

TEST_F(ToolWindowsTest, ShiftDragAndWheelZoomAndTheCornerNamesThePeakShown)
{
    using namespace frequencyplot;
    showRecord(twoTones());
    actions->spectrumAction->trigger();
    FrequencyWindow &spectrum = actions->frequencyWindow();
    PaintBox &plot = spectrum.plot();
    ASSERT_TRUE(spectrum.shownPeak(0));
    EXPECT_NEAR(spectrum.shownPeak(0)->hertz, binHertz(30), 0.1 * binHertz(1));

    // A drag with Shift held zooms to what it spans and sets no cursors.
    const int from = columnOfHertz(20'000, kWhole), to = columnOfHertz(50'000, kWhole);
    drag(plot, from, to, Qt::ShiftModifier);
    EXPECT_FALSE(spectrum.cursors().lineColumns());
    // The lower end is the frequency of the column where the drag began, which is near 20 kHz but
    // need not equal it; the upper end is exactly the end of the axis.
    EXPECT_DOUBLE_EQ(spectrum.axis().lowHertz, hertzAtColumn(from, kWhole));
    EXPECT_DOUBLE_EQ(spectrum.axis().highHertz, kNyquist);
    // The peak named is the largest within the view: the smaller tone, at its level.
    ASSERT_TRUE(spectrum.shownPeak(0));
    // Bin 30 at 6.65 kHz is now left of the view, so bin 150 at 33.3 kHz is the largest peak still
    // shown, though the spectrum's overall peak has not moved.
    EXPECT_NEAR(spectrum.shownPeak(0)->hertz, binHertz(150), 0.1 * binHertz(1));
    // 20 of 127.5 units is about -16.1 dBFS.
    EXPECT_NEAR(spectrum.shownPeak(0)->dbfs, 20 * std::log10(20 / 127.5), 0.2);
    EXPECT_NEAR(topmost(plot.image(), hotLight())->x(), columnOfHertz(binHertz(150), spectrum.axis()), 1);

    // The wheel zooms about the pointer: the frequency under it stays there.
    const FrequencyAxis before = spectrum.axis();
    // The pointer is placed on the small tone, and its column is kept to compare the frequency
    // there before and after the zoom.
    const int pointer = columnOfHertz(binHertz(150), before);
    // An angle delta of 120 is one notch of an ordinary mouse wheel.
    QWheelEvent wheel(QPointF(pointer, 100), QPointF(pointer, 100), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &wheel);
    const FrequencyAxis zoomed = spectrum.axis();
    EXPECT_NEAR(zoomed.highHertz - zoomed.lowHertz, kWheelStepFactor * (before.highHertz - before.lowHertz), 1);
    // The tolerance is one column of the zoomed axis, since a pointer position is a whole column.
    EXPECT_NEAR(hertzAtColumn(pointer, zoomed), hertzAtColumn(pointer, before),
                (zoomed.highHertz - zoomed.lowHertz) / kPlotWidth);

    // Zooming in ends at a few bins; "Ganzes Spektrum" shows it all again.
    for (int notch = 0; notch < 40; ++notch)
        QApplication::sendEvent(&plot, &wheel);
    // Four bins, about 887 Hz, is the narrowest view; notches beyond that must leave the width
    // alone.
    EXPECT_NEAR(spectrum.axis().highHertz - spectrum.axis().lowHertz, 4 * binHertz(1), 1e-6);
    spectrum.wholeSpectrumAction->trigger();
    EXPECT_EQ(spectrum.axis().lowHertz, 0);
    EXPECT_DOUBLE_EQ(spectrum.axis().highHertz, kNyquist);
    EXPECT_NEAR(spectrum.shownPeak(0)->hertz, binHertz(30), 0.1 * binHertz(1));
    EXPECT_EQ(spectrum.wholeSpectrumAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    // A drag without Shift still sets the cursors.
    drag(plot, from, to);
    EXPECT_EQ(spectrum.cursors().lineColumns(), (std::pair{from, to}));
    // The plain drag sets cursors over the same columns as the zooming one did, yet the axis stays
    // whole.
    EXPECT_DOUBLE_EQ(spectrum.axis().highHertz, kNyquist);
}

TEST_F(ToolWindowsTest, XyViewOfASineAgainstACosineIsACircle)
{
    using namespace xyplot;
    // A is the cosine and B the sine of the same bin, so each pair of samples is a point on a
    // circle around the middle of the range.
    showRecord(wave(30, 100, true), wave(30, 100));
    actions->xyAction->trigger();
    XyWindow &xy = actions->xyWindow();
    ASSERT_TRUE(xy.isVisible());
    const QImage image = xy.plot().image();
    ASSERT_EQ(image.size(), kImageSize);
    const QColor trace = hotLight();

    // On the circle of radius 100 around 127.5: every direction has a trace pixel within
    // a pixel of it; the centre and a ring of radius 60 have none.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const double angle = degrees * std::numbers::pi / 180;
        // Successive samples are about 24 degrees apart, but 30 periods do not divide evenly into
        // 451 samples, so each turn lands on new angles and the 400 shown points fill the whole
        // circle.
        const int x = columnOfA(int(std::lround(127.5 + 100 * std::cos(angle))));
        const int y = rowOfB(int(std::lround(127.5 + 100 * std::sin(angle))));
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                near = near || sameColor(image, x + dx, y + dy, trace);
        EXPECT_TRUE(near) << degrees;
        // The lines joining the samples dip only to 100 * cos(12°), about 98, so a ring at radius
        // 60 remains empty unless something is drawn across the middle.
        EXPECT_FALSE(sameColor(image, columnOfA(int(std::lround(127.5 + 60 * std::cos(angle)))),
                               rowOfB(int(std::lround(127.5 + 60 * std::sin(angle)))), trace))
            << degrees;
    }
    EXPECT_FALSE(sameColor(image, columnOfA(128), rowOfB(128), trace));
    // The grid: frame black, lines every 32 units lime.
    EXPECT_TRUE(sameColor(image, columnOfA(0), rowOfB(200), kBlack));
    EXPECT_TRUE(sameColor(image, columnOfA(255), rowOfB(200), kBlack));
    // 64 and 224 are multiples of 32. They are probed at value 5 of the other channel, outside the
    // circle, where no trace can cover the line.
    EXPECT_TRUE(sameColor(image, columnOfA(64), rowOfB(5), kLime));
    EXPECT_TRUE(sameColor(image, columnOfA(5), rowOfB(224), kLime));
    // B grows upwards with one pixel per unit: 255 is the top row and 0 lies 255 rows below it.
    EXPECT_EQ(rowOfB(255), kGridTop);
    EXPECT_EQ(rowOfB(0), kGridTop + 255);

    // Without channel B nothing is drawn but the grid and the message.
    channelB = false;
    actions->shownChanged();
    const QImage single = xy.plot().image();
    for (int b = 0; b < 256; b += 3)
        for (int a = 0; a < 256; a += 3)
            ASSERT_FALSE(sameColor(single, columnOfA(a), rowOfB(b), trace)) << a << " " << b;
}

TEST_F(ToolWindowsTest, XyViewSkipsPairsWithoutDataAndUsesTheShownSpan)
{
    using namespace xyplot;
    // A at 50 and B at 200 inside the shown span (10 .. 409); outside it A = B = 250.
    std::vector<std::int32_t> a(kSamples, 250), b(kSamples, 250);
    for (int i = 10; i < 10 + kShown; ++i) {
        a[std::size_t(i)] = 50;
        b[std::size_t(i)] = 200;
    }
    // The pair at 100 has no value for A. The next one, with its excursion in B, has an ordinary
    // successor at 102.
    a[100] = record::kNoData;
    b[101] = 20;   // one excursion, joined to its neighbours by lines
    showRecord(a, b);
    actions->xyAction->trigger();
    const QImage image = actions->xyWindow().plot().image();
    const QColor trace = hotLight();
    EXPECT_TRUE(sameColor(image, columnOfA(50), rowOfB(200), trace));
    EXPECT_TRUE(sameColor(image, columnOfA(50), rowOfB(20), trace));
    // The line between samples 101 and 102 runs straight up from B = 20 to B = 200 at A = 50, and
    // so passes 100.
    EXPECT_TRUE(sameColor(image, columnOfA(50), rowOfB(100), trace)) << "the line to it";
    // Samples 0 to 9 and 410 to 450 sit at 250/250; a dot there would mean the whole record was
    // drawn.
    EXPECT_FALSE(sameColor(image, columnOfA(250), rowOfB(250), trace)) << "outside the shown span";
}

TEST_F(ToolWindowsTest, ToolWindowsOpenedInAnyOrderCoverNeitherTheScopeNorEachOther)
{
    // Near the corner of the screen, which leaves room beside and below the scope for the three
    // tools.
    window.move(20, 20);
    window.show();
    showRecord();
    const QRect screen = window.screen()->availableGeometry();
    const std::array<QAction *, 3> toggles{actions->measurementsAction, actions->spectrumAction,
                                           actions->xyAction};
    // Ascending to begin with, because next_permutation() returns false once it wraps round to
    // this order; from here the loop visits all six.
    std::array<int, 3> order{0, 1, 2};
    do {
        // No remembered places: each order is placed afresh.
        QSettings().clear();
        for (const int index : order)
            toggles[std::size_t(index)]->trigger();
        std::vector<const QWidget *> windows{&window, &actions->measurementWindow(), &actions->frequencyWindow(),
                                             &actions->xyWindow()};
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const QRect frame = windows[i]->frameGeometry();
            EXPECT_TRUE(windows[i]->isVisible()) << windows[i]->objectName().toStdString();
            EXPECT_TRUE(screen.contains(frame)) << windows[i]->objectName().toStdString();
            // Comparing each window only with those before it covers each pair once: six pairs for
            // the scope and its three tools.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(frame.intersects(windows[j]->frameGeometry()))
                    << windows[i]->objectName().toStdString() << " covers " << windows[j]->objectName().toStdString()
                    << " when opened in the order " << order[0] << order[1] << order[2];
        }
        // All three are closed again, so the next order starts with no tool open.
        for (QAction *toggle : toggles)
            toggle->trigger();
    } while (std::next_permutation(order.begin(), order.end()));

    // The first opens right of the scope, level with its top.
    QSettings().clear();
    actions->measurementsAction->trigger();
    // QRect::right() is the last column inside the frame, so a window placed directly beside it
    // already satisfies the comparison.
    EXPECT_GT(actions->measurementWindow().x(), window.frameGeometry().right());
    EXPECT_EQ(actions->measurementWindow().y(), window.frameGeometry().top());
}

TEST_F(ToolWindowsTest, ToolWindowsCloseByTheirKeysFromTheNewWindows)
{
    showRecord();
    actions->spectrumAction->trigger();
    actions->xyAction->trigger();
    const QWidget &spectrum = actions->frequencyWindow();
    const QWidget &xy = actions->xyWindow();
    // The three keys work from the new windows: they carry the toggles, and their own
    // picture action, but not the scope's.
    for (const QWidget *tool : {&spectrum, &xy}) {
        // A widget answers an action's shortcut only if it carries the action, so each tool window
        // needs all three toggles, its own included.
        for (QAction *toggle : {actions->measurementsAction, actions->spectrumAction, actions->xyAction})
            EXPECT_TRUE(tool->actions().contains(toggle)) << tool->objectName().toStdString();
        // The scope's picture action would save the scope's picture from a window that has one of
        // its own to save.
        EXPECT_FALSE(tool->actions().contains(actions->savePictureAction));
    }
    actions->xyAction->trigger();
    EXPECT_FALSE(xy.isVisible());
    EXPECT_FALSE(actions->xyAction->isChecked());
}

// A scope window of its own, as a program's next start makes it.
struct Scope {
    // Unlike the fixture it can be built and destroyed within a test, so two of them in turn can
    // stand for two program runs. It shows no record, because window places do not depend on one.
    Scope()
    {
        window.move(20, 20);
        window.resize(300, 120);
        auto *area = new PaintBox({kShown, 60}, Qt::white, &window);
        auto *status = new QLabel(&window);
        ScopeView view;
        view.board = registry::findScopeBoard("borvis");
        view.shownRecord = [] { return nullptr; };
        view.shownSpan = [] { return ShownSpan{0, kShown, true}; };
        view.sampleAtColumn = [](int x) { return x; };
        view.columnOfSample = [](int index) { return index; };
        actions = new RecordActions(window, *area, *status, view, [](const record::Record &) {});
    }
    QWidget window;
    RecordActions *actions;
};

TEST(ToolWindowPlaces, AWindowOpensWhereTheUserLeftItAndTheOpenOnesOpenAgainAtTheNextStart)
{
    // Held by pointer so that the first run can end before the second scope is built.
    auto first = std::make_unique<Scope>();
    first->window.show();
    first->actions->xyAction->trigger();
    first->actions->spectrumAction->trigger();
    // Moved by the user below the scope, closed and opened again: where the user left it.
    const QRect scope = first->window.frameGeometry();
    const QPoint moved(scope.left(), scope.bottom() + 40);
    ToolWindow &xy = first->actions->xyWindow();
    xy.move(moved);
    // XY closes, the spectrum closes, and XY opens again. That shows the moved place surviving a
    // close, and leaves the spectrum as the one tool that must not come back.
    first->actions->xyAction->trigger();
    first->actions->spectrumAction->trigger();
    first->actions->xyAction->trigger();
    EXPECT_EQ(xy.pos(), moved);
    first->actions->measurementsAction->trigger();
    // Noted before the reset destroys the window, to be compared with its place in the next run.
    const QPoint measurementsAt = first->actions->measurementWindow().pos();
    // The program ends with XY and Messwerte open; the spectrum was closed before.
    first.reset();

    Scope next;
    EXPECT_FALSE(next.actions->xyAction->isChecked()) << "not before the window shows";
    next.window.show();
    // Reopening happens in the event loop after the window is shown, so the test waits for the
    // toggle instead of checking it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return next.actions->xyAction->isChecked(); }, 5000));
    EXPECT_TRUE(next.actions->measurementsAction->isChecked());
    EXPECT_FALSE(next.actions->spectrumAction->isChecked());
    // Both windows come back to their own places: XY where it was moved to, Messwerte where it had
    // been put automatically.
    EXPECT_EQ(next.actions->xyWindow().pos(), moved);
    EXPECT_EQ(next.actions->measurementWindow().pos(), measurementsAt);
}

TEST(ToolWindowPlaces, ARememberedPlaceThatWouldCoverTheScopeIsLeftForAFreeOne)
{
    Scope scope;
    scope.window.show();
    scope.actions->xyAction->trigger();
    ToolWindow &xy = scope.actions->xyWindow();
    // Puts the tool right on top of the scope. Closing and reopening it then makes the remembered
    // place one that may not be used again.
    xy.move(scope.window.pos() + QPoint(10, 10));
    scope.actions->xyAction->trigger();
    scope.actions->xyAction->trigger();
    // Frames are compared rather than contents, so even an overlapping title bar would count as
    // covering the scope.
    EXPECT_FALSE(xy.frameGeometry().intersects(scope.window.frameGeometry()));
}

} // namespace
