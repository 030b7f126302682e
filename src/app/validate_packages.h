#pragma once
// `popvale validate`'s check of the UI packages: every package file in UI/ reads without problems (one that
// cannot be read says why: missing, a folder, a FIFO, a link loop, ...), every package of the UI contract
// (progression/ui_contract.h) is there, has every item, child (of the right kind), controller and transition the code
// asks for, names only pictures the game's art draws, and every "ui://" address, the contract's and the packages' own,
// names an item that exists.

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

// Appends one line per problem ("UI/Win.xml:41: ..." or "UI/Win.xml: ..."); returns the packages read.
int ValidatePackages(const engine::Resources& resources, std::vector<std::string>& problems);

// The package files validate reads: the contract's packages, then every other "UI/<name>.xml" that is not a
// folder, sorted; each with its resource name ("UI/Win") and the package name it stands for ("Win").
struct UiPackageFile {
  std::string resource;
  std::string name;
};
std::vector<UiPackageFile> UiPackageFiles(const engine::Resources& resources);

}  // namespace app
