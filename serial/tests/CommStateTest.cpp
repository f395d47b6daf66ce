// The mode string's line settings as a Windows DCB, from a port left in any state.
#include "serial/ModeString.h"
#include "serial/Win32Port.h"

#include <gtest/gtest.h>

namespace {

// Runs mode strings through parseModeString and rawCommState, starting from a DCB filled with
// unhelpful settings, and compares the result field by field. The checked fields fall into three
// groups: those the mode string decides, those forced to one value for a raw exchange, and those
// that must come through from the input. usedState gives each forced field the opposite of the
// expected value, so a field that rawCommState left unwritten makes the test fail. A separate test
// checks the form of win32ErrorText for known and unknown codes.
struct LineCase {
    const char *mode;
    DWORD baud;
    BYTE byteSize;
    BYTE parity;
    BYTE stopBits;
};

// BaudRate holds the plain number, so 50 and 230400 need no CBR_ constant. Stop bits cannot be
// copied as digits: "1" becomes ONESTOPBIT, whose value is 0.
const LineCase kLineCases[] = {
    {"COM1,38400,N,8,1", 38400, 8, NOPARITY, ONESTOPBIT},
    {"COM2:19200,N,8,1", 19200, 8, NOPARITY, ONESTOPBIT},
    {"COM1:19200,E,7,2", 19200, 7, EVENPARITY, TWOSTOPBITS},
    {"COM1,9600,O,5,1", 9600, 5, ODDPARITY, ONESTOPBIT},
    {"COM12:230400,N,6,2", 230400, 6, NOPARITY, TWOSTOPBITS},
    {"COM1,50,E,8,1", 50, 8, EVENPARITY, ONESTOPBIT},
};

// A port as another program may leave it: every handshake and substitution on, lines
// under handshake control, stop on error, 1.5 stop bits, mark parity.
DCB usedState()
{
    DCB state{};
    state.DCBlength = sizeof(DCB);
    // No row asks for 110 baud, mark parity or 1.5 stop bits, so a value left over from here shows
    // up in each row.
    state.BaudRate = 110;
    state.fBinary = FALSE;
    state.fParity = TRUE;
    state.fOutxCtsFlow = TRUE;
    state.fOutxDsrFlow = TRUE;
    state.fDtrControl = DTR_CONTROL_HANDSHAKE;
    state.fDsrSensitivity = TRUE;
    state.fTXContinueOnXoff = FALSE;
    state.fOutX = TRUE;
    state.fInX = TRUE;
    state.fErrorChar = TRUE;
    state.fNull = TRUE;
    state.fRtsControl = RTS_CONTROL_TOGGLE;
    state.fAbortOnError = TRUE;
    state.XonLim = 2048;
    state.XoffLim = 512;
    // Equal to what some rows expect; the rows with 7, 5 and 6 data bits show that the field is
    // written.
    state.ByteSize = 8;
    state.Parity = MARKPARITY;
    state.StopBits = ONE5STOPBITS;
    state.XonChar = 0x11;
    state.XoffChar = 0x13;
    state.ErrorChar = '?';
    state.EofChar = 0x1a;
    state.EvtChar = '\n';
    return state;
}

TEST(RawCommState, SetsTheRequestedLineForRawExchange)
{
    const DCB used = usedState();
    for (const LineCase &row : kLineCases) {
        SCOPED_TRACE(row.mode);
        // The optional is dereferenced directly, so a row added to the table must be a mode that
        // parseModeString accepts.
        const DCB state = rawCommState(used, *parseModeString(row.mode));
        EXPECT_EQ(state.DCBlength, sizeof(DCB));
        EXPECT_EQ(state.BaudRate, row.baud);
        EXPECT_EQ(state.ByteSize, row.byteSize);
        EXPECT_EQ(state.Parity, row.parity);
        EXPECT_EQ(state.StopBits, row.stopBits);
        EXPECT_FALSE(state.fParity) << "received bytes pass unchecked";

        EXPECT_TRUE(state.fBinary);
        EXPECT_FALSE(state.fOutxCtsFlow);
        EXPECT_FALSE(state.fOutxDsrFlow);
        EXPECT_FALSE(state.fDsrSensitivity);
        EXPECT_FALSE(state.fOutX);
        EXPECT_FALSE(state.fInX);
        EXPECT_TRUE(state.fTXContinueOnXoff);
        EXPECT_EQ(state.fDtrControl, DWORD(DTR_CONTROL_ENABLE));
        EXPECT_EQ(state.fRtsControl, DWORD(RTS_CONTROL_ENABLE));
        EXPECT_FALSE(state.fNull) << "zero bytes are kept";
        EXPECT_FALSE(state.fErrorChar);
        EXPECT_FALSE(state.fAbortOnError);

        // Settings that play no part in a raw exchange stay as they were.
        EXPECT_EQ(state.XonLim, used.XonLim);
        EXPECT_EQ(state.XoffLim, used.XoffLim);
        EXPECT_EQ(state.XonChar, used.XonChar);
        EXPECT_EQ(state.XoffChar, used.XoffChar);
        EXPECT_EQ(state.ErrorChar, used.ErrorChar);
        EXPECT_EQ(state.EofChar, used.EofChar);
        EXPECT_EQ(state.EvtChar, used.EvtChar);
    }
}

TEST(Win32ErrorText, IsOneLineOfTheSystemsWords)
{
    // Windows message texts usually end in a full stop and CR LF, which would break up a one-line
    // diagnostic.
    const std::string notFound = win32ErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(notFound.empty());
    EXPECT_EQ(notFound.find_first_of("\r\n"), std::string::npos) << notFound;
    EXPECT_NE(notFound.back(), '.') << notFound;
    EXPECT_NE(notFound, win32ErrorText(ERROR_ACCESS_DENIED));
    // ERROR_FILE_NOT_FOUND is 2, so this rules out the numeric fallback for a code the system has
    // words for.
    EXPECT_NE(notFound, "system error 2");
    // A code without a system text falls back to its decimal number, here "system error
    // 732819469".
    EXPECT_EQ(win32ErrorText(0x2BADF00D), "system error " + std::to_string(0x2BADF00D));
}

} // namespace
