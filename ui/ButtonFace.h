// Push buttons draw their captions across their whole face, inside the outer line only, as
// the classic desktop's buttons did. The windows' narrow buttons with large bold captions
// ("Stopp" in 19-pixel bold on a button 56 pixels wide) are laid out for that; the margins
// of Windows' styles would cut the widest captions at both ends.
#pragma once

class QStyle;

namespace ui {

// `base` (the platform's style when null), which it takes over, with the caption area of a
// push button widened to the button's face.
QStyle *wholeButtonFaceStyle(QStyle *base = nullptr);

// Gives the application that style; call once after the application object exists,
// before the windows are made.
void useWholeButtonFaces();

} // namespace ui
