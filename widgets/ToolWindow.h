// A small tool window beside a main window ("Messwerte", "Spektrum", "XY-Darstellung",
// Pendra's "History"): a child of the main window that closes with it, opened without
// taking the keyboard from it.
//
// It opens where it was last (the user may have moved it there), if that place is whole on
// the screen and covers neither the main window nor another tool window open beside it;
// else in the free space right of, below or left of the main window (FreePlace.h). Its place, and which
// tool windows are open, are remembered in the program's settings ("toolWindows/..."), so
// that the windows open at the program's end open again at its next start.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAction;

namespace ui {

class ToolWindow : public QWidget {
public:
    // `name` is both the title and the object name, and names its remembered place.
    ToolWindow(QWidget *mainWindow, const QString &name);

    // Runs when the window is hidden, also by its own close button or at the program's end.
    std::function<void()> onHidden;
    // Runs when the user closes the window by its own close button.
    std::function<void()> onClosedByUser;

    // Brings what the window shows up to date; runs whenever it opens.
    virtual void refresh() {}

    // Places the window as above and shows it.
    void open();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void place();
    // The frame it will open with; a window never shown has none yet, so one like the main
    // window's stands in.
    QSize frameSize() const;
    void rememberPlace() const;

    QWidget &m_mainWindow;
    bool m_shownBefore = false;
};

// Remembers whether the tool window that `toggle` opens is open.
void rememberOpen(const QAction &toggle, bool open);

// Once `mainWindow` has first been shown and its start-up is over, triggers each of
// `toggles` whose tool window was open when the program last ended.
void reopenAfterStart(QWidget &mainWindow, const QList<QAction *> &toggles);

} // namespace ui
