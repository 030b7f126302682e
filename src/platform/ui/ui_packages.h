#pragma once
// The package registry: packages added by resource name, read once and kept, and instances built from them.
//
//   UiPackages& packages = engine.UiPackages();
//   packages.AddPackage("UI/Common");                       // reads UI/Common.xml once; adding again is free
//   packages.AddPackage("UI/Win");
//   auto view = packages.CreateComponent("Win", "Main");     // by package and item name
//   auto coin = packages.CreateObjectFromUrl("ui://svt2qte9jdivxhe");   // or by address
//
// Addresses: "ui://<Package>/<Item>" by names, "ui://<packageId><itemId>" by ids (8 + 7 characters). Inside a
// package a bare item name ("Row") names an item of the same package.
//
// Problems of a package file are logged once, when it is read (one line each, and kept in Problems()); a package
// whose file is missing or unreadable is not added (logged once; adding it again stays quiet until
// RemoveAllPackages). Building logs one line per part left out (an address that names nothing, a component that
// contains itself).
//
// The translation source applies to the texts of packages read after it is installed; packages already added
// keep their texts until they are removed and added again.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_package_desc.h"

namespace engine {
class Resources;
}

namespace engine::ui {

class UiComponent;
class UiLoader;
class UiStringTable;

class UiPackages {
 public:
  explicit UiPackages(const Resources& resources);
  ~UiPackages();

  // `resourceName` is "UI/" + the package name. Returns the package, or nullptr when it could not be read.
  const UiPackageDesc* AddPackage(std::string_view resourceName);
  // Why AddPackage could not read a package file: `missing` when nothing at all stands behind the name, and
  // `reason` the problem as the resources say it ("is a folder, not a file", "is a link loop").
  struct ReadFailure {
    bool missing = false;
    std::string reason;
  };
  // The failure of the last AddPackage of this resource name, or nullptr when it was read (or never tried).
  const ReadFailure* FailureOf(std::string_view resourceName) const;
  // Adds a package from text (tests, tools); replaces a package of the same name.
  const UiPackageDesc* AddPackageFromText(std::string_view xml, std::string_view resourceName);
  // By bare name ("Win") or resource name ("UI/Win"); false when it was not added.
  bool RemovePackage(std::string_view name);
  void RemoveAllPackages();
  const UiPackageDesc* GetPackage(std::string_view name) const;
  const UiPackageDesc* GetPackageById(std::string_view id) const;
  size_t PackageCount() const { return packages_.size(); }
  // How many package files were read from the resources (a cached add reads nothing).
  int FilesRead() const { return filesRead_; }

  struct Address {
    const UiPackageDesc* package = nullptr;
    const UiItemDesc* item = nullptr;
  };
  // Resolves an address; `within` is the package a bare item name belongs to.
  Address Resolve(std::string_view url, const UiPackageDesc* within = nullptr) const;

  // An instance of an item (a component, or an image for a sprite item); nullptr (and a log line) when the
  // package or the item does not exist.
  std::unique_ptr<UiObject> CreateObject(std::string_view package, std::string_view item);
  std::unique_ptr<UiObject> CreateObjectFromUrl(std::string_view url);
  // As CreateObject, for items that are components; nullptr for a sprite item.
  std::unique_ptr<UiComponent> CreateComponent(std::string_view package, std::string_view item);
  // Shows the item at the loader's address inside it.
  void FillLoader(UiLoader& loader);

  void SetTranslation(std::shared_ptr<const UiStringTable> table);
  const UiStringTable* Translation() const { return translation_.get(); }
  // The art's sprite names: packages read after it is set report sprites it does not know.
  void SetSpriteCheck(std::function<bool(std::string_view)> spriteExists) { spriteExists_ = std::move(spriteExists); }

 private:
  const UiPackageDesc* Keep(std::shared_ptr<UiPackageDesc> desc);

  const Resources* resources_;
  std::vector<std::shared_ptr<const UiPackageDesc>> packages_;
  std::map<std::string, ReadFailure, std::less<>> unreadable_;
  std::shared_ptr<const UiStringTable> translation_;
  std::function<bool(std::string_view)> spriteExists_;
  int filesRead_ = 0;
};

}  // namespace engine::ui
