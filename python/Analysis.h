// boardhost.load(), measure() and spectrum(): what boardctl's measure and spectrum
// commands print, over Record objects.
#pragma once

#include <pybind11/pybind11.h>

namespace boardhost {

void registerAnalysis(pybind11::module_ &module);

} // namespace boardhost
