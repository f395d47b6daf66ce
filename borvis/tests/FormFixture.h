// A TForm1 on a scripted line, with its message boxes recorded, and ways to reach its
// controls by name as the user sees them. Clicks and ticks wait for the exchanges they
// post to run on the window's line thread and their results to be shown.
#pragma once

#include "borvis/window/TForm1.h"
#include "portui/testing/LineIdle.h"
#include "serial/testing/BlockingFakeLine.h"
#include "widgets/Guard.h"
#include "widgets/PaintBox.h"
#include "widgets/testing/RecordingMessages.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

class FormFixture : public ::testing::Test {
protected:
    // `failures`: what a failed open of a port reports.
    void open(std::set<std::string> ports = {"COM1"}, std::map<std::string, OpenFailure> failures = {})
    {
        form.reset();
        static_cast<FakeSerialLine &>(line) = FakeSerialLine();
        line.availablePorts = std::move(ports);
        line.openFailures = std::move(failures);
        form = std::make_unique<borvis::TForm1>(line);
    }

    template <typename Control = QWidget>
    Control *control(const char *name) const
    {
        auto *found = form->findChild<Control *>(QString::fromLatin1(name));
        if (!found)
            ADD_FAILURE() << "no control " << name;
        return found;
    }

    void settle() { ASSERT_TRUE(ui::waitForLineIdle(form->lineThread())); }
    void click(const char *name)
    {
        control<QAbstractButton>(name)->click();
        settle();
    }
    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }
    // PaintBox has no meta-object of its own; the name identifies it.
    ui::PaintBox *paintBox() const { return static_cast<ui::PaintBox *>(control("PaintBox1")); }

    // The next READBYTE answers: head byte, then channel A, then channel B.
    void scriptReply(int head, const std::vector<int> &a, const std::vector<int> &b)
    {
        line.answers.push_back(head);
        line.answers.insert(line.answers.end(), a.begin(), a.end());
        line.answers.insert(line.answers.end(), b.begin(), b.end());
    }

    // A timer tick as the timer delivers it: inside the guard.
    void tick()
    {
        ui::guarded([this] { form->Timer1Timer(); });
        settle();
    }

    // The bytes sent since the last call.
    std::vector<int> takeSent()
    {
        std::vector<int> sent = line.sentBytes();
        line.calls.clear();
        return sent;
    }

    BlockingFakeLine line;
    ui::RecordingMessages messages;
    std::unique_ptr<borvis::TForm1> form;
};
