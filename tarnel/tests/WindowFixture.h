// A main window on a scripted serial line with recorded message boxes, and helpers to
// script a board's reply, to wait for the window's line thread and to read the drawing
// area back.
#pragma once

#include "portui/testing/LineIdle.h"
#include "serial/testing/BlockingFakeLine.h"
#include "tarnel/window/TForm1.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"

#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace tarnel_test {

using SampleFunction = std::function<int(int index)>;

// The reply a board sends: threshold, channel A and, for two channels, channel B.
inline std::deque<int> boardReply(int threshold, const SampleFunction &a, const SampleFunction &b,
                                  bool twoChannels)
{
    std::deque<int> bytes{threshold};
    for (int i = 0; i < tarnel::kSamplesPerChannel; ++i)
        bytes.push_back(a(i));
    if (twoChannels)
        for (int i = 0; i < tarnel::kSamplesPerChannel; ++i)
            bytes.push_back(b(i));
    return bytes;
}

inline SampleFunction constant(int value)
{
    return [value](int) { return value; };
}

// Columns of row `y` that hold `color`.
inline std::set<int> columnsWith(const QImage &image, int y, QColor color)
{
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == color)
            columns.insert(x);
    return columns;
}

// Rows of column `x` that hold `color`.
inline std::set<int> rowsWith(const QImage &image, int x, QColor color)
{
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == color)
            rows.insert(y);
    return rows;
}

inline bool anyPixel(const QImage &image, QColor color)
{
    for (int y = 0; y < image.height(); ++y)
        if (!columnsWith(image, y, color).empty())
            return true;
    return false;
}

class WindowFixture : public ::testing::Test {
protected:
    // Creates the window; the ports named in `ports` open.
    void open(std::set<std::string> ports = {"COM1", "COM2"})
    {
        line.availablePorts = std::move(ports);
        form = std::make_unique<tarnel::TForm1>(line);
    }

    // Waits until every exchange posted has run and its result is shown.
    void settle() { ASSERT_TRUE(ui::waitForLineIdle(form->lineThread())); }

    // Clicks Single shot with the board answering as given, and waits for the drawing.
    void singleShot(int threshold, const SampleFunction &a, const SampleFunction &b = constant(0))
    {
        line.answers = boardReply(threshold, a, b, form->settings().ZweiKanal == 1);
        form->Singel->click();
        settle();
    }

    const QImage &image() const { return form->PaintBox1->image(); }

    ui::RecordingMessages messages;
    BlockingFakeLine line;
    std::unique_ptr<tarnel::TForm1> form;
};

} // namespace tarnel_test
