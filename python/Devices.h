// boardhost.open() and the devices it gives: a Scope (capture) or a Varo (read and the
// output writes), each a context manager over one device::Device, every exchange run by
// Exchanges (the interpreter lock released, Ctrl+C honoured, threads taking turns).
#pragma once

#include <pybind11/pybind11.h>

namespace boardhost {

void registerDevices(pybind11::module_ &module);

} // namespace boardhost
