#include "app/validate_packages.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "app/art/game_art.h"
#include "app/sound_recipes.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_package_desc.h"
#include "platform/ui/ui_packages.h"
#include "progression/ui_contract.h"

namespace app {

namespace {

namespace contract = Popvale::ui_contract;
using engine::ui::UiItemDesc;
using engine::ui::UiNodeDesc;
using engine::ui::UiPackageDesc;
using engine::ui::UiPackages;

// Whether the game's art draws a picture for a sprite name; each name is drawn once per run.
class ArtNames {
 public:
  bool Has(std::string_view name) {
    auto found = known_.find(name);
    if (found == known_.end()) found = known_.emplace(std::string(name), DrawGameArt(name).has_value()).first;
    return found->second;
  }

 private:
  std::map<std::string, bool, std::less<>> known_;
};

std::string FileOf(std::string_view package) {
  std::string file = "UI/";
  file += package;
  file += ".xml";
  return file;
}

// "a graph", "an image".
std::string WithArticle(std::string_view noun) {
  const bool vowel = !noun.empty() && std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
  std::string out = vowel ? "an " : "a ";
  out += noun;
  return out;
}

// The name in double quotes (built by appending: GCC 12 misreads a literal + temporary string chain).
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  out += name;
  out += '"';
  return out;
}

std::string At(const UiPackageDesc& package, int line) {
  return line > 0 ? package.file + ":" + std::to_string(line) : package.file;
}

// The "UI/Win.xml:41:" a problem line starts with, or "" when it names no line.
std::string_view PlaceOf(std::string_view line) {
  const size_t colon = line.find(".xml:");
  if (colon == std::string_view::npos) return {};
  const size_t end = line.find(':', colon + 5);
  if (end == std::string_view::npos || end == colon + 5) return {};
  for (size_t i = colon + 5; i < end; ++i) {
    if (line[i] < '0' || line[i] > '9') return {};
  }
  return line.substr(0, end + 1);
}

// Adds a line unless it is already there or an earlier line names the same place: the reader, the contract, the
// address and the build checks can meet one fault, and the report keeps the first (most precise) line of it.
void AddOnce(std::vector<std::string>& problems, std::string line) {
  const std::string_view place = PlaceOf(line);
  for (const std::string& known : problems) {
    if (known == line || (!place.empty() && known.starts_with(place))) return;
  }
  problems.push_back(std::move(line));
}

bool KindFits(contract::UiKind wanted, engine::ui::UiKind found) {
  using engine::ui::UiKind;
  switch (wanted) {
    case contract::UiKind::Component: return found == UiKind::Component || found == UiKind::Button;
    case contract::UiKind::Button: return found == UiKind::Button;
    case contract::UiKind::Text: return found == UiKind::Text;
    case contract::UiKind::Image: return found == UiKind::Image;
    case contract::UiKind::Loader: return found == UiKind::Loader;
    case contract::UiKind::List: return found == UiKind::List;
    case contract::UiKind::Graph: return found == UiKind::Graph;
    default: return true;
  }
}

const UiNodeDesc* FindChild(const UiNodeDesc& node, std::string_view name) {
  for (const UiNodeDesc& child : node.children) {
    if (child.name == name) return &child;
  }
  return nullptr;
}

std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    segments.push_back(path.substr(0, dot));
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
  return segments;
}

template <typename Owned>
bool HasNamed(const Owned& owned, std::string_view name) {
  for (const auto& each : owned) {
    if constexpr (requires { each->name; }) {
      if (each->name == name) return true;
    } else {
      if (each.name == name) return true;
    }
  }
  return false;
}

// The line saying what is wrong with one requirement, or "" when the package meets it.
std::string CheckRequirement(const UiPackages& packages, const UiPackageDesc& package,
                             const contract::UiRequirement& wanted) {
  const UiItemDesc* item = package.FindItem(wanted.item);
  if (!item) return package.file + ": no item \"" + std::string(wanted.item) + "\" (the code creates it)";
  if (wanted.kind == contract::UiKind::Item) return "";
  const std::string where = Quoted(wanted.path) + " of the item " + Quoted(wanted.item);
  std::vector<std::string_view> segments = Segments(wanted.path);
  const bool owned = wanted.kind == contract::UiKind::Controller || wanted.kind == contract::UiKind::Transition;
  const std::string_view last = segments.back();
  if (owned) segments.pop_back();
  const UiNodeDesc* node = &item->root;
  for (const std::string_view segment : segments) {
    if (segment == "[]") {
      const UiItemDesc* row = node->kind == engine::ui::UiKind::List ? packages.Resolve(node->itemUrl, &package).item
                                                                     : nullptr;
      if (!row) return At(package, node->line) + ": the list of " + where + " has no item template";
      node = &row->root;
      continue;
    }
    node = FindChild(*node, segment);
    if (!node) return package.file + ": no " + where + " (" + WithArticle(contract::KindName(wanted.kind)) + ")";
  }
  if (wanted.kind == contract::UiKind::Controller) {
    return HasNamed(node->controllers, last) ? "" : At(package, node->line) + ": no controller " + where;
  }
  if (wanted.kind == contract::UiKind::Transition) {
    return HasNamed(node->transitions, last) ? "" : At(package, node->line) + ": no transition " + where;
  }
  if (!KindFits(wanted.kind, node->kind)) {
    return At(package, node->line) + ": " + where + " is " + WithArticle(engine::ui::UiKindName(node->kind)) +
           "; the code needs " + WithArticle(contract::KindName(wanted.kind));
  }
  return "";
}

// Every loader's address, list's item template and nested component's source in a node tree names an item.
void CheckAddresses(const UiPackages& packages, const UiPackageDesc& package, const UiNodeDesc& node,
                    std::vector<std::string>& problems) {
  const auto names = [&](const std::string& url) { return packages.Resolve(url, &package).item != nullptr; };
  if (node.kind == engine::ui::UiKind::Loader && !node.url.empty() && !names(node.url)) {
    AddOnce(problems, At(package, node.line) + ": the loader " + Quoted(node.name) + " shows " + Quoted(node.url) +
                          ", which names no item");
  }
  if (node.kind == engine::ui::UiKind::List && !names(node.itemUrl)) {
    AddOnce(problems, At(package, node.line) + ": the list " + Quoted(node.name) + " makes its rows from " +
                          Quoted(node.itemUrl) + ", which names no item");
  }
  if (!node.src.empty() && !names(node.src)) {
    AddOnce(problems, At(package, node.line) + ": the component " + Quoted(node.name) + " is made from " +
                          Quoted(node.src) + ", which names no item");
  }
  for (const UiNodeDesc& child : node.children) CheckAddresses(packages, package, child, problems);
}

// The node a dotted path names below `node`, following `src` into the item a nested component is made from.
const UiNodeDesc* NodeAtPath(const UiPackages& packages, const UiPackageDesc& package, const UiNodeDesc& node,
                             std::string_view path) {
  const UiNodeDesc* at = &node;
  for (const std::string_view segment : Segments(path)) {
    if (!at->src.empty()) {
      const UiItemDesc* source = packages.Resolve(at->src, &package).item;
      if (!source) return nullptr;
      at = &source->root;
    }
    at = FindChild(*at, segment);
    if (!at) return nullptr;
  }
  return at;
}

// Every track of a transition keys a child that exists, every nested play names a transition of its target and
// every sound key a clip the game has: the player skips any that does not, without a word.
void CheckTransitions(const UiPackages& packages, const UiPackageDesc& package, const UiNodeDesc& node,
                      const std::set<std::string, std::less<>>& clips, std::vector<std::string>& problems) {
  for (const auto& transition : node.transitions) {
    const std::string head = At(package, transition->line) + ": the transition " + Quoted(transition->name);
    for (const auto& track : transition->tracks) {
      if (!NodeAtPath(packages, package, node, track.target)) {
        AddOnce(problems, head + " keys " + Quoted(track.target) + ", which is not a child of " + Quoted(node.name));
      }
    }
    for (const auto& play : transition->plays) {
      const UiNodeDesc* target = NodeAtPath(packages, package, node, play.target);
      const UiNodeDesc* owner = target;
      if (target && !target->src.empty()) {
        const UiItemDesc* source = packages.Resolve(target->src, &package).item;
        owner = source ? &source->root : nullptr;
      }
      if (!owner || !HasNamed(owner->transitions, play.transition)) {
        AddOnce(problems, head + " plays " + Quoted(play.transition) + " of " + Quoted(play.target) +
                              ", which has no such transition");
      }
    }
    for (const auto& sound : transition->sounds) {
      if (!clips.count(sound.name)) AddOnce(problems, head + " plays the sound " + Quoted(sound.name) + ", which the game has no clip of");
    }
  }
  for (const UiNodeDesc& child : node.children) CheckTransitions(packages, package, child, clips, problems);
}

// Builds every component item the way the popups do, so what the builder leaves out (an address that names
// nothing, a component that contains itself) is a problem line too.
void CheckBuilds(UiPackages& packages, const UiPackageDesc& package, std::vector<std::string>& problems) {
  for (const UiItemDesc& item : package.items) {
    if (item.isSprite) continue;
    const engine::LogCapture quiet;
    engine::ui::UiBuilder builder(packages);
    builder.BuildItem(package, item);
    // Only lines that name their file: a loader's line names no place, and the address check has it already.
    for (const std::string& line : builder.Problems()) {
      if (line.starts_with("UI/")) AddOnce(problems, line);
    }
  }
}

}  // namespace

std::vector<UiPackageFile> UiPackageFiles(const engine::Resources& resources) {
  namespace fs = std::filesystem;
  std::vector<UiPackageFile> files;
  std::set<std::string, std::less<>> known;
  for (const contract::UiPackageName& name : contract::UiPackages()) {
    files.push_back({std::string(name.resource), std::string(name.name)});
    known.emplace(name.resource);
  }
  std::vector<UiPackageFile> others;
  std::error_code error;
  const fs::path ui = fs::path(resources.Root()) / "UI";
  for (fs::directory_iterator it(ui, error), end; !error && it != end; it.increment(error)) {
    // A real folder is a skeleton's folder; anything else named *.xml (a file, a link, a FIFO) is a package file.
    if (it->path().extension() != ".xml" || it->symlink_status(error).type() == fs::file_type::directory) continue;
    const std::string name = it->path().stem().string();
    if (!known.count("UI/" + name)) others.push_back({"UI/" + name, name});
  }
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.resource < b.resource; });
  files.insert(files.end(), others.begin(), others.end());
  return files;
}

int ValidatePackages(const engine::Resources& resources, std::vector<std::string>& problems) {
  ArtNames art;
  UiPackages packages(resources);
  packages.SetSpriteCheck([&art](std::string_view sprite) { return art.Has(sprite); });
  std::vector<const UiPackageDesc*> read;
  {
    // The registry logs each problem as it reads; the report takes them from the packages instead.
    const engine::LogCapture quiet;
    for (const UiPackageFile& file : UiPackageFiles(resources)) {
      const UiPackageDesc* package = packages.AddPackage(file.resource);
      if (!package) {
        const UiPackages::ReadFailure* failure = packages.FailureOf(file.resource);
        const std::string why = !failure || failure->missing ? std::string("missing") : failure->reason;
        problems.push_back(FileOf(file.name) + ": " + why + " (the package " + Quoted(file.name) + ")");
        continue;
      }
      problems.insert(problems.end(), package->problems.begin(), package->problems.end());
      read.push_back(package);
    }
  }
  for (const contract::UiRequirement& wanted : contract::UiRequirements()) {
    const UiPackageDesc* package = packages.GetPackage(wanted.package);
    if (!package) continue;
    if (std::string line = CheckRequirement(packages, *package, wanted); !line.empty()) {
      AddOnce(problems, std::move(line));
    }
  }
  if (const UiPackageDesc* icons = packages.GetPackage(contract::kIconPackage);
      icons && icons->id != contract::kIconPackageId) {
    problems.push_back(icons->file + ": the package id is \"" + icons->id + "\"; the icon addresses need \"" +
                       std::string(contract::kIconPackageId) + "\"");
  }
  for (const contract::UiAddress& address : contract::UiAddresses()) {
    if (!packages.Resolve(address.url).item) {
      problems.push_back(FileOf(contract::kIconPackage) + ": no item at \"" + std::string(address.url) + "\" (" +
                         std::string(address.shows) + ")");
    }
  }
  const std::vector<std::string> clipNames = GameClipNames();
  const std::set<std::string, std::less<>> clips(clipNames.begin(), clipNames.end());
  for (const UiPackageDesc* package : read) {
    for (const UiItemDesc& item : package->items) {
      CheckAddresses(packages, *package, item.root, problems);
      CheckTransitions(packages, *package, item.root, clips, problems);
    }
    CheckBuilds(packages, *package, problems);
  }
  return int(read.size());
}

}  // namespace app
