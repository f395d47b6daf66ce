// boardhost.ports(): the serial ports that could hold a board, as `boardctl ports --json`
// lists them.
#pragma once

#include <pybind11/pybind11.h>

namespace boardhost {

void registerPorts(pybind11::module_ &module);

} // namespace boardhost
