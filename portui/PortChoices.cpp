/*
 * Keeps the chosen device for each COM number in QSettings and in the serial layer together.
 * useRememberedPorts copies the stored choices over, rememberPort changes both, and comDeviceText
 * shows what the serial layer then reports as in force.
 */
#include "portui/PortChoices.h"

#include "serial/ComDevices.h"

#include <QSettings>

namespace ui {
namespace {

QString settingsKey(int portNumber)
{
    return QStringLiteral("ports/COM%1").arg(portNumber);
}

} // namespace

void useRememberedPorts()
{
    const QSettings settings;
    // A key that was never stored reads as an empty string, the same value rememberPort passes for
    // no choice.
    for (int n = 1; n <= kChoosablePorts; ++n)
        chooseComDevice(n, settings.value(settingsKey(n)).toString().toStdString());
}

void rememberPort(int portNumber, const QString &device)
{
    const std::string chosen = device.trimmed().toStdString();
    // Choosing the system's own port counts as no choice, so its key is removed instead of storing
    // that path.
    const bool none = chosen.empty() || chosen == systemComDevice(portNumber);
    QSettings settings;
    if (none)
        settings.remove(settingsKey(portNumber));
    else
        settings.setValue(settingsKey(portNumber), QString::fromStdString(chosen));
    chooseComDevice(portNumber, none ? std::string() : chosen);
}

QString comDeviceText(int portNumber, portadvice::Language language)
{
    const ComDevice com = comDevice(portNumber);
    const QString name = (language == portadvice::Language::German ? QStringLiteral("Com%1")
                                                                    : QStringLiteral("COM%1"))
                             .arg(portNumber);
    QString text = name + QStringLiteral(": ") + QString::fromStdString(com.device);
    if (com.source == ComSource::Environment)
        text += QStringLiteral(" (SERIAL_COM%1)").arg(portNumber);
    else if (com.source == ComSource::Chosen)
        text += QString::fromUtf8(" (Ports…)");
    return text;
}

} // namespace ui
