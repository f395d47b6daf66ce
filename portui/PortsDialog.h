// "Ports…": the serial ports of this machine as `boardctl ports` lists them (device, stable
// by-id name, the USB adapter's maker and product, the COMn names that lead there), and for
// COM1 and COM2 the device each means in this program. A COMn that SERIAL_COMn sets shows
// that device and the variable, and offers no choice: the environment wins. Texts in the
// window's language (German for the scopes, English for the panel).
#pragma once

#include "portadvice/PortAdvice.h"
#include "portui/PortChoices.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;

namespace ui {

class PortsDialog : public QDialog {
public:
    explicit PortsDialog(portadvice::Language language, QWidget *parent = nullptr);

    // Lists the ports as they are now ("Aktualisieren" / "Refresh").
    void refreshList();

    // Remembers the devices of the fields the environment leaves free; returns the port
    // numbers whose device changed.
    std::vector<int> applyChoices();

    const QTreeWidget &list() const { return *m_list; }
    // The field of COMn, 1 or 2: editable, so that a device not listed (a network port)
    // can be typed.
    QComboBox &deviceField(int portNumber) const { return *m_fields[portNumber - 1]; }
    // What is said beside the field of COMn: the variable that sets it, or nothing.
    const QLabel &fieldNote(int portNumber) const { return *m_notes[portNumber - 1]; }

private:
    void fillFields();

    portadvice::Language m_language;
    QLabel *m_heading;
    QTreeWidget *m_list;
    std::array<QComboBox *, kChoosablePorts> m_fields{};
    std::array<QLabel *, kChoosablePorts> m_notes{};
};

// Adds "Ports…", after a separator, to the context menu of `menuHolder`. Chosen and
// confirmed, the devices are remembered and `changed` gets the ports whose device changed.
QAction *addPortsAction(QWidget &menuHolder, portadvice::Language language,
                        std::function<void(const std::vector<int> &changed)> changed);

} // namespace ui
