// The commands of boardctl, each returning the program's exit status.
#pragma once

#include "boardctl/Options.h"

namespace boardctl {

class Console;

int runScopeCapture(const Command &command, Console &console);
int runVaroRead(const Command &command, Console &console);
int runVaroWrite(const Command &command, Console &console);
int runMeasure(const Command &command, Console &console);
int runSpectrum(const Command &command, Console &console);

} // namespace boardctl
