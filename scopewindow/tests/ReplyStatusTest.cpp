// The status line's texts for a reply and for a port that went away.
#include "scopewindow/ReplyStatus.h"

#include <gtest/gtest.h>

namespace {

// Checks the status line's verdict on a reply from its received and expected byte counts and
// whether more bytes followed, and the texts for a lost or silent port.
struct StatusCase {
    int received;
    int expected;
    bool moreFollowed;
    const char *text;
};

TEST(ReplyStatusTest, SaysWhatWasWrongWithAReply)
{
    // Nothing received has a text of its own and is not called incomplete; a complete reply gives
    // an empty text unless more followed.
    const StatusCase cases[] = {
        {4101, 4101, false, ""},
        {0, 4101, false, "Keine Antwort vom Board"},
        {100, 4101, false, "Antwort unvollständig: 100 von 4101 Bytes"},
        {903, 903, true, "Antwort zu lang: Aufnahme vermutlich verschoben"},
    };
    for (const StatusCase &c : cases)
        EXPECT_EQ(ui::replyStatusText({c.received, c.expected, c.moreFollowed}), QString::fromUtf8(c.text))
            << c.received << " of " << c.expected;
}

TEST(ReplyStatusTest, NamesTheLostPortAndTheSilentOne)
{
    EXPECT_EQ(ui::lostPortText("/dev/ttyUSB0"),
              QStringLiteral("Verbindung zum Board verloren – warte auf /dev/ttyUSB0"));
    EXPECT_EQ(ui::noAnswerText("/dev/ttyS0"), QStringLiteral("Keine Antwort vom Board an /dev/ttyS0"));
    // An empty port name means that no port is open.
    EXPECT_EQ(ui::noAnswerText(""), QStringLiteral("Keine Antwort vom Board: kein Port geöffnet"));
}

} // namespace
