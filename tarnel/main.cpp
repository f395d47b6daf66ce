// The Tarnel scope program: one window on one serial port.
#include "Fonts.h"
#include "SerialPort.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnel"));
    ui::substituteDesignFonts();
    SerialPort port;
    tarnel::TForm1 form(port);
    form.show();
    return application.exec();
}
