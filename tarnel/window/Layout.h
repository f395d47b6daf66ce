// Places and sizes of the main window's controls, in client pixels, and their fonts.
#pragma once

#include "widgets/Controls.h"
#include "widgets/WindowFrame.h"

namespace tarnel::layout {

using ui::Place;

// The window's frame on screen, outer size with frame and caption; the controls below are
// placed in its client area.
inline constexpr QPoint kWindowTopLeft{183, 108};
inline constexpr QSize kWindowOuterSize{531, 444};
inline constexpr int kClientWidth = ui::clientSizeForOuter(kWindowOuterSize).width();

inline constexpr Place kPaintBox1{10, 5, 500, 260};
inline constexpr Place kScrollBar1{10, 265, 500, 21};
inline constexpr Place kLabel5{0, 127, 11, 10};
inline constexpr Place kStartStopp{5, 290, 61, 36};
inline constexpr Place kZKanalEKanal{65, 290, 56, 36};
inline constexpr Place kSingel{120, 290, 56, 36};
inline constexpr Place kLabel1{25, 335, 69, 32};
inline constexpr Place kLabel2{130, 335, 56, 32};
inline constexpr Place kLabel3{214, 350, 62, 16};
inline constexpr Place kLabel4{344, 350, 62, 16};
inline constexpr Place kRadioGroup1{457, 345, 61, 56};
inline constexpr Place kComItems[2]{{4, 16, 55, 17}, {4, 34, 55, 17}};   // inside the group
inline constexpr Place kAKanal{5, 370, 26, 31};
inline constexpr Place kBKanal{30, 370, 26, 31};
inline constexpr Place kExterntrigger{55, 370, 41, 31};
inline constexpr Place kFlanke{95, 370, 31, 31};
inline constexpr Place kTriggerWert{135, 370, 41, 28};
inline constexpr Place kEdit2{205, 370, 41, 28};
inline constexpr Place kNLinAPlus{245, 370, 31, 31};
inline constexpr Place kNLinAMinus{275, 370, 31, 31};
inline constexpr Place kEdit3{335, 370, 41, 28};
inline constexpr Place kNLinBPlus{375, 370, 31, 31};
inline constexpr Place kNLinBMinus{405, 370, 31, 31};
// The status line of incomplete replies, in the free strip under the lowest controls.
inline constexpr Place kStatusLine{0, 401, kClientWidth, 16};

// Timebase buttons: five per row, three rows; a button reaches to the next column. The
// gap between a button's circle and its caption, in pixels, is kept small so that the
// caption fits in a substituted face too.
inline constexpr int kTimebaseRows[3]{290, 310, 330};
inline constexpr int kTimebaseColumns[5]{180, 241, 302, 363, 434};
inline constexpr int kTimebaseWidths[5]{61, 61, 61, 71, 79};
inline constexpr int kTimebaseHeight = 17;
inline constexpr int kTimebaseCaptionGap = 2;

constexpr Place timebaseButton(int index)
{
    return {kTimebaseColumns[index % 5], kTimebaseRows[index / 5], kTimebaseWidths[index % 5],
            kTimebaseHeight};
}

// Font sizes in pixels. 14 points = 19 pixels and 8 points = 11 pixels at 96 dpi.
inline constexpr int kDefaultFontPx = 11;
inline constexpr int kLargeFontPx = 19;         // Start, Stopp, plus/minus, chosen source
inline constexpr int kSmallSourceFontPx = 11;   // the sources not chosen
inline constexpr int kWrapButtonFontPx = 13;    // Singel, ZKanal, EKanal
inline constexpr int kEditFontPx = 16;
inline constexpr int kLabelFontPx = 13;         // Label1 to Label4
inline constexpr int kTimebaseFontPx = 11;
inline constexpr int kArialTimebaseButtons = 8; // RadioButton1 to RadioButton8 use Arial
inline constexpr int kMarkerFontPx = 8;

// TriggerWert's value before the board has sent one.
inline constexpr int kStartThreshold = 128;

inline constexpr const char *kDefaultFamily = "MS Sans Serif";
inline constexpr const char *kArial = "Arial";
inline constexpr const char *kMarkerFamily = "MS Serif";

} // namespace tarnel::layout
