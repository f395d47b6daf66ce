// A push button whose caption wraps at blanks to fit the button, as the scopes' narrow
// two-line buttons ("Zwei  Kanal") need. text() stays the caption as given.
#pragma once

#include <QPushButton>

namespace ui {

class WrapButton : public QPushButton {
public:
    explicit WrapButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
