// Places and sizes of the VARO window's controls in twips (1/1440 inch), relative to
// their container, as left, top, width, height. The window converts them to pixels with
// the screen's logical DPI (15 twips to the pixel at 96 DPI).
#pragma once

#include <array>

namespace pendra {

struct TwipsRect {
    int left, top, width, height;
};

struct NamedRect {
    const char *name;
    TwipsRect rect;
};

struct AnalogInputRow {            // in Frame1
    const char *caption;
    NamedRect label;
    NamedRect picture;              // holds the bar "ShapeN" at 0, 0
    const char *shapeName;
    NamedRect text;
};

struct AnalogOutputRow {           // in Frame2
    const char *caption;
    NamedRect label;
    NamedRect scrollBar;
    NamedRect text;
};

struct VaroLayout {
    static constexpr int kClientWidth = 6765, kClientHeight = 7035;
    static constexpr double kWindowFontPoints = 8.25;
    static constexpr double kTextFontPoints = 13.5;
    static constexpr const char *kFontFamily = "MS Sans Serif";

    static constexpr NamedRect kFrame1{"Frame1", {120, 120, 6495, 3735}};
    static constexpr NamedRect kFrame2{"Frame2", {120, 4080, 6495, 2295}};
    static constexpr NamedRect kOption1{"Option1", {1680, 6600, 1095, 255}};
    static constexpr NamedRect kOption2{"Option2", {3240, 6600, 1095, 255}};

    static constexpr int kBarHeight = 255, kBarStartWidth = 75;   // the shapes
    static constexpr std::array<AnalogInputRow, 4> kAnalogInputs{{
        {"AinA", {"Label1", {120, 480, 495, 255}}, {"Picture1", {720, 480, 3975, 255}}, "Shape1",
         {"Text1", {4920, 360, 1335, 435}}},
        {"AinB", {"Label2", {120, 1080, 495, 255}}, {"Picture2", {720, 1080, 3975, 255}}, "Shape2",
         {"Text2", {4920, 960, 1335, 435}}},
        {"AinC", {"Label5", {120, 1680, 495, 255}}, {"Picture3", {720, 1680, 3975, 255}}, "Shape3",
         {"Text3", {4920, 1560, 1335, 435}}},
        {"AinD", {"Label6", {120, 2280, 495, 255}}, {"Picture4", {720, 2280, 3975, 255}}, "Shape4",
         {"Text4", {4920, 2160, 1335, 435}}},
    }};
    static constexpr NamedRect kDinLabel{"Label4", {240, 3120, 375, 255}};
    // Text5 sits on the window, in front of Frame1 at the right end of the "Din" row.
    static constexpr NamedRect kText5{"Text5", {5040, 3120, 1095, 435}};

    static constexpr std::array<AnalogOutputRow, 2> kAnalogOutputs{{
        {"AoutA", {"Label7", {240, 480, 615, 255}}, {"HScroll1", {840, 480, 3855, 255}},
         {"Text6", {4920, 360, 1095, 435}}},
        {"AoutB", {"Label8", {240, 1080, 615, 255}}, {"HScroll2", {840, 1080, 3855, 255}},
         {"Text7", {4920, 960, 1095, 435}}},
    }};
    // Both scroll bars run 0..255 and start at 0.
    static constexpr int kScrollMax = 255, kScrollSmallStep = 1, kScrollLargeStep = 10;
    static constexpr NamedRect kDoutLabel{"Label3", {360, 1800, 495, 255}};
    static constexpr NamedRect kText8{"Text8", {4920, 1680, 1095, 435}};

    // Check boxes, 255 x 255, by bit 0..7: left in their frame; bit 7 stands on the left.
    static constexpr int kCheckSize = 255;
    static constexpr int kOutputCheckTop = 1800;   // Check1..Check8 in Frame2
    static constexpr std::array<int, 8> kOutputCheckLeft{4320, 3840, 3360, 2880, 2400, 1920, 1440, 960};
    static constexpr int kInputCheckTop = 3120;    // Check9..Check16 in Frame1
    static constexpr std::array<int, 8> kInputCheckLeft{4200, 3720, 3240, 2760, 2280, 1800, 1320, 840};
};

} // namespace pendra
