#pragma once
// `popvale validate`'s check of the UI packages: every package of the UI contract (progression/ui_contract.h)
// reads without problems, has every item, child (of the right kind), controller and transition the code asks
// for, names only pictures the game's art draws, and every "ui://" address, the contract's and the packages'
// own, names an item that exists.

#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace app {

// Appends one line per problem ("UI/Win.xml:41: ..." or "UI/Win.xml: ..."); returns the packages read.
int ValidatePackages(const engine::Resources& resources, std::vector<std::string>& problems);

}  // namespace app
