// A small tool window beside a scope ("Messwerte", "Spektrum", "XY-Darstellung"): a child
// of the scope's window that closes with it, opened without taking the keyboard from the
// scope, placed next to the scope's frame and kept on the screen.
#pragma once

#include <QWidget>

#include <functional>

namespace ui {

class ToolWindow : public QWidget {
public:
    // `name` is both the title and the object name.
    ToolWindow(QWidget *scope, const QString &name);

    // Runs when the window is hidden, also by its own close button.
    std::function<void()> onHidden;

    // Brings what the window shows up to date; runs whenever it opens.
    virtual void refresh() {}

    // Where the window goes relative to the scope's frame.
    enum class Place { Right, Below };
    // Right: top-aligned with the scope, beside its right edge or, while `after` is open,
    // beside that window's right edge; Below: under the scope's bottom edge, left-aligned.
    // Moved back onto the screen where it would leave it.
    void placeBeside(const QWidget &scope, Place place = Place::Right, const QWidget *after = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace ui
