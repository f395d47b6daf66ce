// The Tarnel scope program: one window on one serial port.
#include "SerialPort.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    SerialPort port;
    TForm1 form(port);
    form.show();
    return application.exec();
}
