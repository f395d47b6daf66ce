// Where the libraries' modules (the spectrum, network ports) lie for this extension.
#pragma once

namespace boardhost {

// Points the module loader at the module folder that belongs with this extension: beside
// python/ in a build folder, the system's library folder when installed.
void useOwnModuleFolder();

} // namespace boardhost
