// The "Spektrum" window of a program whose spectrum module is not there: this test program
// lies in a folder with no module folder beside it. The window says that spectra are not
// available and why, in place of any spectrum, rather than blaming the record.
#include "registry/Registry.h"
#include "scopewindow/FrequencyPlot.h"
#include "scopewindow/FrequencyWindow.h"
#include "widgets/PaintBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

TEST(FourierModuleMissingTest, WindowSaysSpectraAreNotAvailableAndWhy)
{
    std::string whyNot;
    ASSERT_FALSE(measure::spectraAvailable(whyNot)) << "the module was found after all";
    EXPECT_NE(whyNot.find("libboardhost-fourier.so"), std::string::npos) << whyNot;

    // A record that has every sample a spectrum needs.
    record::Record shown;
    shown.board = registry::findScopeBoard("borvis");
    shown.secondsPerSample = 1e-5;
    for (int i = 0; i < 451; ++i)
        shown.a.push_back(std::int32_t(std::lround(127.5 + 100 * std::sin(2 * std::numbers::pi * 30 * i / 451))));
    shown.b = shown.a;

    QWidget scope;
    ui::ScopeView view;
    view.board = registry::findScopeBoard("borvis");
    view.shownRecord = [&shown] { return &shown; };
    view.shownSpan = [] { return ui::ShownSpan{0, 451, true}; };
    ui::FrequencyWindow spectrum(&scope, view, [] { return QStringLiteral("spektrum.png"); });
    const QImage closed = spectrum.plot().image();
    spectrum.show();

    EXPECT_EQ(spectrum.message(), QStringLiteral("Spektren sind nicht verfügbar: ") + QString::fromStdString(whyNot));
    EXPECT_FALSE(spectrum.spectrum(0));
    EXPECT_FALSE(spectrum.shownPeak(0));
    // The text is in the picture: black pixels inside the grid, where a trace would be.
    using namespace ui::frequencyplot;
    const QImage image = spectrum.plot().image();
    int dark = 0;
    for (int y = kPlotTop + 1; y < kPlotTop + kPlotHeight; ++y)
        for (int x = kPlotLeft + 1; x < kPlotLeft + kPlotWidth - 1; ++x)
            dark += image.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 50);
    EXPECT_NE(image, closed);
}

} // namespace
