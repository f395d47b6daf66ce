/*
 * Lists the machine's serial ports and lets the user tie each choosable COM number to a device.
 * The constructor builds the widgets and calls refreshList, which fills the table and the fields
 * and runs again on Refresh. Editing changes nothing outside the dialog: addPortsAction calls
 * applyChoices only after OK, and that passes the fields to rememberPort and returns the numbers
 * whose device changed. The caller's callback gets those numbers.
 */
#include "portui/PortsDialog.h"

#include "portlist/SerialPorts.h"
#include "serial/ComDevices.h"
#include "widgets/Guard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

// Both language tables fill this by position, so a new field needs its text at the same place in
// each. The column titles must keep the order in which refreshList builds a row. The texts are
// UTF-8 and need QString::fromUtf8.
struct Texts {
    const char *heading;
    const char *none;
    const char *columns[5];
    const char *refresh;
    const char *field;        // %1: the port's number
    const char *fromEnvironment;
    const char *applies;
};

constexpr Texts kGerman{
    "Serielle Schnittstellen dieses Rechners:",
    "Keine serielle Schnittstelle gefunden.",
    {"Gerät", "Fester Name (by-id)", "Hersteller", "Produkt", "Com"},
    "Aktualisieren",
    "Com%1 ist:",
    "gesetzt durch die Umgebungsvariable SERIAL_COM%1, die vor der Wahl hier gilt",
    "Eine geänderte Wahl gilt sofort: die markierte Com wird neu geöffnet.",
};

constexpr Texts kEnglish{
    "Serial ports of this machine:",
    "No serial port found.",
    {"Device", "Stable name (by-id)", "Maker", "Product", "COM"},
    "Refresh",
    "COM%1 is:",
    "set by the environment variable SERIAL_COM%1, which wins over a choice here",
    "A changed choice applies at once: the selected COM port is opened again.",
};

const Texts &textsIn(portadvice::Language language)
{
    return language == portadvice::Language::German ? kGerman : kEnglish;
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// The name to choose a port by: the stable by-id name where there is one. Windows lists
// "COM12", which opens only in the \\.\ form.
std::string stableName(const portlist::SerialPortInfo &port)
{
#ifdef _WIN32
    if (port.device.starts_with("COM"))
        return "\\\\.\\" + port.device;
#endif
    // by-id names follow the adapter, while a number such as ttyUSB0 can go to another one after
    // replugging.
    return port.byId.empty() ? port.device : port.byId;
}

// The separator goes in front of each item after the first: COM4 and COM5 give "COM4, COM5", and
// an empty list gives an empty cell.
std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const std::string &item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

} // namespace

PortsDialog::PortsDialog(portadvice::Language language, QWidget *parent)
    : QDialog(parent), m_language(language), m_heading(new QLabel(this)), m_list(new QTreeWidget(this))
{
    const Texts &texts = textsIn(language);
    setObjectName(QStringLiteral("portsDialog"));
    setWindowTitle(QStringLiteral("Ports"));
    // The dialog's own texts in the desktop's font, not the window's design font.
    setFont(QApplication::font());

    m_list->setObjectName(QStringLiteral("portList"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    QStringList headers;
    for (const char *column : texts.columns)
        headers << QString::fromUtf8(column);
    m_list->setHeaderLabels(headers);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setMinimumSize(640, 140);

    auto *fields = new QFormLayout;
    for (int n = 1; n <= kChoosablePorts; ++n) {
        auto *field = new QComboBox(this);
        field->setObjectName(QStringLiteral("com%1Device").arg(n));
        // Editable, so that a device missing from the list can be typed in, such as a simulated
        // board's path.
        field->setEditable(true);
        // Without this, pressing Enter would add the typed text to the offered items.
        field->setInsertPolicy(QComboBox::NoInsert);
        // The width follows the 40 characters set below, not the longest item, so a long by-id
        // name does not stretch the dialog.
        field->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        field->setMinimumContentsLength(40);
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("com%1Note").arg(n));
        note->setTextFormat(Qt::PlainText);
        auto *row = new QVBoxLayout;
        row->addWidget(field);
        row->addWidget(note);
        fields->addRow(QString::fromUtf8(texts.field).arg(n), row);
        // COM numbers start at 1 and the arrays at 0.
        m_fields[n - 1] = field;
        m_notes[n - 1] = note;
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The reset role neither accepts nor rejects, so the dialog stays open after a refresh.
    QPushButton *refresh = buttons->addButton(QString::fromUtf8(texts.refresh), QDialogButtonBox::ResetRole);
    refresh->setObjectName(QStringLiteral("refresh"));
    connect(refresh, &QPushButton::clicked, this, guard(this, &PortsDialog::refreshList));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_list);
    layout->addLayout(fields);
    auto *applies = new QLabel(QString::fromUtf8(texts.applies), this);
    applies->setWordWrap(true);
    layout->addWidget(applies);
    layout->addWidget(buttons);

    // Comes last because it fills the list, fields and notes made above.
    refreshList();
}

void PortsDialog::refreshList()
{
    const Texts &texts = textsIn(m_language);
    const std::vector<portlist::SerialPortInfo> ports = portlist::serialPortsHere();
    m_heading->setText(QString::fromUtf8(ports.empty() ? texts.none : texts.heading));
    m_list->clear();
    for (const portlist::SerialPortInfo &port : ports) {
        // A port that is not on USB gets an empty adapter, which leaves its maker and product
        // cells blank.
        const portlist::UsbAdapter usb = port.usb.value_or(portlist::UsbAdapter{});
        m_list->addTopLevelItem(new QTreeWidgetItem(
            QStringList{fromUtf8(port.device), fromUtf8(port.byId), fromUtf8(usb.vendor), fromUtf8(usb.product),
                        fromUtf8(joined(port.comNames))}));
    }

    // Each field offers the system's own port and every listed one; what it holds stays.
    for (int n = 1; n <= kChoosablePorts; ++n) {
        QComboBox &field = deviceField(n);
        const ComDevice com = comDevice(n);
        // Must be read before the clear below. On the first run the field has no items and takes
        // the device in force; later it has at least the system's port, so the user's unsaved text
        // is kept.
        const QString shown = field.count() > 0 ? field.currentText() : fromUtf8(com.device);
        QStringList offered{fromUtf8(systemComDevice(n))};
        // Compared by the name that would be offered, so the system's own port, already at the
        // top, does not appear twice.
        for (const portlist::SerialPortInfo &port : ports)
            if (!offered.contains(fromUtf8(stableName(port))))
                offered << fromUtf8(stableName(port));
        field.clear();
        field.addItems(offered);
        // Filling the box selects its first item, so the text is put back afterwards. In an
        // editable box this also works for text that is not among the items.
        field.setCurrentText(shown);
        const bool fromEnvironment = com.source == ComSource::Environment;
        // applyChoices goes by this enabled state, so a COM number set by the environment is
        // neither stored nor reported.
        field.setEnabled(!fromEnvironment);
        m_notes[n - 1]->setText(fromEnvironment ? QString::fromUtf8(texts.fromEnvironment).arg(n) : QString());
        m_notes[n - 1]->setVisible(fromEnvironment);
    }
}

// Stores the fields and returns the COM numbers that now mean another device. If COM1 was
// /dev/ttyS0 and the user picks /dev/ttyUSB0 while COM2 stays the same, the result is {1}.
std::vector<int> PortsDialog::applyChoices()
{
    std::vector<int> changed;
    for (int n = 1; n <= kChoosablePorts; ++n) {
        if (!deviceField(n).isEnabled())
            continue;
        // Compares the device in force before and after, not the typed text: emptying a field that
        // had no choice changes nothing, so that port is not reported.
        const std::string before = comDevice(n).device;
        rememberPort(n, deviceField(n).currentText());
        if (comDevice(n).device != before)
            changed.push_back(n);
    }
    return changed;
}

// Adds a separator and the "Ports…" entry to the holder, which owns both actions as their parent.
QAction *addPortsAction(QWidget &menuHolder, portadvice::Language language,
                        std::function<void(const std::vector<int> &changed)> changed)
{
    auto *separator = new QAction(&menuHolder);
    separator->setSeparator(true);
    menuHolder.addAction(separator);
    auto *action = new QAction(QString::fromUtf8("Ports…"), &menuHolder);
    action->setObjectName(QStringLiteral("ports"));
    // The holder is also the connection's context, so the connection ends with it and the captured
    // reference is not used after that.
    QObject::connect(action, &QAction::triggered, &menuHolder, [&menuHolder, language, changed = std::move(changed)] {
        guarded([&] {
            PortsDialog dialog(language, menuHolder.window());
            if (dialog.exec() != QDialog::Accepted)
                return;
            // Reached only after OK. The callback is skipped when no device changed, so confirming
            // an untouched dialog does not open a port again.
            const std::vector<int> ports = dialog.applyChoices();
            if (!ports.empty())
                changed(ports);
        });
    });
    menuHolder.addAction(action);
    return action;
}

} // namespace ui
