// Captions are drawn whole, centred on their control, as the classic desktop drew them: the
// windows' narrow buttons with large bold captions ("Stopp" in 19-pixel bold on a button 56
// pixels wide) are laid out for that, and the margins inside the buttons of Windows' styles
// would cut the widest captions at both ends.
#pragma once

class QObject;
class QStyle;

namespace ui {

// `base` (the platform's style when null), which it takes over, drawing every caption
// whole where it would be cut at the caption's room.
QStyle *wholeCaptionStyle(QStyle *base = nullptr);

// That style with the caption of an option button `gap` pixels from its round box: a style
// sheet would do the same, at a cost at start and on every polish. One style serves any
// number of buttons; `owner` deletes it.
QStyle *captionGapStyle(int gap, QObject *owner);

// Gives the application that style; call once after the application object exists,
// before the windows are made.
void useWholeCaptions();

} // namespace ui
