// Places, sizes and fonts of the main window's controls, client coordinates in pixels.
// Font sizes are pixel heights: 19 px is the 14-point font that marks the chosen trigger
// source, 11 px the 8-point font of the others.
#pragma once

#include "widgets/Controls.h"
#include "widgets/WindowFrame.h"

#include <QPoint>
#include <QSize>

#include <array>

namespace borvis::layout {

inline constexpr QPoint kWindowTopLeft{89, 142};
inline constexpr QSize kWindowOuterSize{929, 453};
inline constexpr const char *kCaption = "2 Kanal Zora";
inline constexpr const char *kWindowFontFamily = "MS Sans Serif";
inline constexpr int kWindowFontPx = 11;

inline constexpr ui::Place kPaintBox1{15, 0, 900, 260};
inline constexpr ui::Place kLabel12{0, 123, 16, 13};

// The timebase row: lefts as given; each button reaches to the next one (61 to 71 wide),
// so that the captions keep their room beside the style's wider indicator.
inline constexpr int kTimebaseTop = 280;
inline constexpr int kTimebaseHeight = 17;
inline constexpr std::array<int, 10> kTimebaseLefts{0, 66, 137, 208, 279, 340, 401, 462, 528, 595};
inline constexpr std::array<int, 10> kTimebaseWidths{66, 71, 71, 71, 61, 61, 61, 66, 67, 71};
// RadioButton1..8 use Arial; the last two keep the window's font.
inline constexpr int kArialTimebases = 8;
inline constexpr const char *kTimebaseFontFamily = "Arial";

inline constexpr ui::Place kStart{0, 300, 56, 36};
inline constexpr ui::Place kStopp{90, 300, 56, 36};
inline constexpr ui::Place kButton9{180, 300, 56, 36};
inline constexpr ui::Place kLabel4{5, 340, 62, 26};
inline constexpr ui::Place kLabel1{124, 345, 96, 16};
inline constexpr ui::Place kLabel2{234, 345, 62, 16};
inline constexpr ui::Place kLabel3{329, 345, 62, 16};
inline constexpr ui::Place kRadioGroup1{475, 345, 61, 56};
inline constexpr ui::Place kComItem1{8, 15, 50, 17};   // inside the group
inline constexpr ui::Place kComItem2{8, 33, 50, 17};
inline constexpr ui::Place kButton7{0, 370, 26, 31};
inline constexpr ui::Place kButton8{25, 370, 26, 31};
inline constexpr ui::Place kButton10{50, 370, 41, 31};
inline constexpr ui::Place kSpeedButton{90, 370, 31, 31};   // SpeedButton1 and 3 share it
inline constexpr ui::Place kEdit1{120, 370, 41, 28};
inline constexpr ui::Place kButton1{165, 370, 31, 31};
inline constexpr ui::Place kButton2{195, 370, 31, 31};
inline constexpr ui::Place kEdit2{225, 370, 41, 28};
inline constexpr ui::Place kButton3{265, 370, 31, 31};
inline constexpr ui::Place kButton4{295, 370, 31, 31};
inline constexpr ui::Place kEdit3{325, 370, 41, 28};
inline constexpr ui::Place kButton5{365, 370, 31, 31};
inline constexpr ui::Place kButton6{395, 370, 31, 31};
inline constexpr ui::Place kEdit4{435, 370, 21, 28};
// The line that reports a missing or short reply, across the strip below all controls.
inline constexpr ui::Place kStatusLine{0, 406, ui::clientSizeForOuter(kWindowOuterSize).width(), 16};

inline constexpr int kChosenSourceFontPx = 19;
inline constexpr int kOtherSourceFontPx = 11;
inline constexpr int kBigButtonFontPx = 19;     // Start, Stopp, the plus buttons, Button4, 6
inline constexpr int kButton2FontPx = 32;
inline constexpr int kButton9FontPx = 13;
inline constexpr int kEditFontPx = 16;
inline constexpr int kLabelFontPx = 13;         // Label1..3 and the division labels

} // namespace borvis::layout
