#pragma once
// Where the preference file lives when the command line names none.

#include <string>

namespace engine {

// "$XDG_DATA_HOME/popvale/prefs.dat" when XDG_DATA_HOME is set to an absolute path, else
// "$HOME/.local/share/popvale/prefs.dat" (an empty or relative XDG_DATA_HOME is ignored, as the XDG rules say),
// else "popvale/prefs.dat" in the current folder when HOME is unset too. Reads the environment on every call;
// the folder is not created here but by the first save.
std::string DefaultPrefsPath();

}  // namespace engine
