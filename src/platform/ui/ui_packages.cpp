#include "platform/ui/ui_packages.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_loader.h"
#include "platform/ui/ui_package_reader.h"
#include "platform/ui/ui_string_table.h"

namespace engine::ui {

namespace {

// Lets lookups take both spellings: "UI/Win" becomes "Win", and "Win" stays as it is. The result
// views the caller's characters, so it must not outlive them.
std::string_view BareName(std::string_view name) {
  return name.starts_with("UI/") ? name.substr(3) : name;
}

}  // namespace

UiPackages::UiPackages(const Resources& resources) : resources_(&resources) {}
UiPackages::~UiPackages() = default;

// The old package of the same name goes before the new one is stored, so a name occurs once in the
// list. The returned raw pointer survives growth of the vector, because the description sits in
// its own allocation, but callers must not use it after the package is removed or replaced.
const UiPackageDesc* UiPackages::Keep(std::shared_ptr<UiPackageDesc> desc) {
  for (const std::string& line : desc->problems) Log::Error("UI package " + line);
  RemovePackage(desc->name);
  packages_.push_back(std::move(desc));
  return packages_.back().get();
}

namespace {
UiReadOptions MakeOptions(const UiStringTable* translation, const std::function<bool(std::string_view)>& sprites) {
  UiReadOptions options;
  options.translation = translation;
  options.spriteExists = sprites;
  return options;
}
}  // namespace

const UiPackageDesc* UiPackages::AddPackage(std::string_view resourceName) {
  if (const UiPackageDesc* known = GetPackage(BareName(resourceName))) return known;
  if (unreadable_.count(resourceName)) return nullptr;
  // Counted before the outcome is known, so a failed read counts too.
  ++filesRead_;
  const TextResource text = resources_->ReadText(resourceName);
  if (!text.ok) {
    // Falls back to the general error text when the resources give no specific reason.
    ReadFailure failure{text.missing, text.reason.empty() ? text.error : text.reason};
    Log::Error("UI package " + std::string(resourceName) + ": " + failure.reason);
    unreadable_.emplace(resourceName, std::move(failure));
    return nullptr;
  }
  return Keep(ReadUiPackage(text.text, resourceName, MakeOptions(translation_.get(), spriteExists_)));
}

const UiPackages::ReadFailure* UiPackages::FailureOf(std::string_view resourceName) const {
  const auto found = unreadable_.find(resourceName);
  return found == unreadable_.end() ? nullptr : &found->second;
}

const UiPackageDesc* UiPackages::AddPackageFromText(std::string_view xml, std::string_view resourceName) {
  return Keep(ReadUiPackage(xml, resourceName, MakeOptions(translation_.get(), spriteExists_)));
}

bool UiPackages::RemovePackage(std::string_view name) {
  const std::string_view bare = BareName(name);
  const auto found =
      std::find_if(packages_.begin(), packages_.end(), [&](const auto& p) { return p->name == bare; });
  if (found == packages_.end()) return false;
  packages_.erase(found);
  return true;
}

void UiPackages::RemoveAllPackages() {
  packages_.clear();
  unreadable_.clear();
}

const UiPackageDesc* UiPackages::GetPackage(std::string_view name) const {
  const std::string_view bare = BareName(name);
  for (const auto& p : packages_) {
    if (p->name == bare) return p.get();
  }
  return nullptr;
}

const UiPackageDesc* UiPackages::GetPackageById(std::string_view id) const {
  for (const auto& p : packages_) {
    // A package without an id cannot be found this way.
    if (!p->id.empty() && p->id == id) return p.get();
  }
  return nullptr;
}

// Fills both pointers or neither, so callers need to test only the item.
UiPackages::Address UiPackages::Resolve(std::string_view url, const UiPackageDesc* within) const {
  constexpr std::string_view kScheme = "ui://";
  Address out;
  if (!url.starts_with(kScheme)) {
    if (within) {
      out.package = within;
      out.item = within->FindItem(url);
    }
    return out.item ? out : Address{};
  }
  url.remove_prefix(kScheme.size());
  const size_t slash = url.find('/');
  if (slash != std::string_view::npos) {
    out.package = GetPackage(url.substr(0, slash));
    out.item = out.package ? out.package->FindItem(url.substr(slash + 1)) : nullptr;
  } else if (url.size() == 15) {
    // Without a slash, only exactly 15 characters are taken as ids: "svt2qte9jdivxhe" splits into
    // package "svt2qte9" and item "jdivxhe". Any other length leaves the address empty.
    out.package = GetPackageById(url.substr(0, 8));
    out.item = out.package ? out.package->FindItemById(url.substr(8)) : nullptr;
  }
  return out.item ? out : Address{};
}

std::unique_ptr<UiObject> UiPackages::CreateObject(std::string_view package, std::string_view item) {
  const UiPackageDesc* desc = GetPackage(package);
  const UiItemDesc* found = desc ? desc->FindItem(item) : nullptr;
  if (!found) {
    Log::Error("UI: no item \"" + std::string(item) + "\" in package \"" + std::string(package) + "\"" +
               (desc ? "" : " (the package is not added)"));
    return nullptr;
  }
  UiBuilder builder(*this);
  return builder.BuildItem(*desc, *found);
}

std::unique_ptr<UiObject> UiPackages::CreateObjectFromUrl(std::string_view url) {
  const Address address = Resolve(url);
  if (!address.item) {
    Log::Error("UI: no item at \"" + std::string(url) + "\"");
    return nullptr;
  }
  UiBuilder builder(*this);
  return builder.BuildItem(*address.package, *address.item);
}

std::unique_ptr<UiComponent> UiPackages::CreateComponent(std::string_view package, std::string_view item) {
  std::unique_ptr<UiObject> object = CreateObject(package, item);
  if (!object || !object->AsComponent()) {
    // By now the object has been built; it is destroyed on return, and only this case logs because
    // CreateObject handles its own failed lookup.
    if (object) Log::Error("UI: \"" + std::string(item) + "\" of \"" + std::string(package) + "\" is a sprite");
    return nullptr;
  }
  // The AsComponent test above is what permits this downcast. release gives up the old pointer's
  // ownership before the new one takes it, so the object has one owner.
  return std::unique_ptr<UiComponent>(static_cast<UiComponent*>(object.release()));
}

void UiPackages::FillLoader(UiLoader& loader) {
  UiBuilder builder(*this);
  builder.FillLoader(loader, nullptr);
}

void UiPackages::SetTranslation(std::shared_ptr<const UiStringTable> table) { translation_ = std::move(table); }

}  // namespace engine::ui
