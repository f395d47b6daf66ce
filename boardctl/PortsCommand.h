// `boardctl ports`: the serial ports of this machine that could hold a board, one line
// each (under a header row on a terminal), or as JSON for tools.
//
//   DEVICE        COM   BY-ID                                                           USB-ID     VENDOR  PRODUCT          SERIAL
//   /dev/ttyUSB0  COM1  /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  0403:6001  FTDI    FT232R USB UART  A50285BI
//   /dev/ttyS0    -     -                                                               -          -       -                -
//
//   [
//   {"device": "/dev/ttyUSB0", "com": ["COM1"], "by_id": "/dev/serial/by-id/…", "usb": {"vendor_id": "0403", …}},
//   {"device": "/dev/ttyS0", "com": [], "by_id": null, "usb": null}
//   ]
#pragma once

#include "portlist/SerialPorts.h"

#include <string>
#include <vector>

namespace boardctl {

class Console;

// The lines: device, COMn names, by-id name, USB vendor:product ids, vendor, product,
// serial number, in aligned columns, "-" where there is nothing to say, control
// characters escaped; a header row first when asked for and there is a port.
std::string portsText(const std::vector<portlist::SerialPortInfo> &ports, bool withHeader = false);
// The list as a JSON array, one object a line; null where there is nothing to say.
std::string portsJson(const std::vector<portlist::SerialPortInfo> &ports);

// Prints this machine's ports on standard output, with the header row when it is a
// terminal; says on the console when there is none (text only). Gives the exit status.
int runPorts(bool json, Console &console);

} // namespace boardctl
