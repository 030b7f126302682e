#pragma once
// What the popups ask of the host and of the screens, as small interfaces the layers above fill in:
//   ISensersHelper    the analytics reports of windows shown and buttons registered;
//   IUrlOpener        the device's browser (opens one web address);
//   ILoadingScreen    the loading screen, which shows its hidden objects once the terms are accepted.
// A missing seam (nullptr) means the report or the request is dropped.

#include <string>
#include <string_view>

namespace Popvale {

class ISensersHelper {
 public:
  virtual ~ISensersHelper() = default;
  // A window was shown: its name (a package or template name) and its resource address.
  virtual void OnWindowShow(std::string_view windowName, std::string_view windowPath) = 0;
  // A click handler was registered on a button: the button's name and its resource address.
  virtual void OnButtonClick(std::string_view buttonName, std::string_view buttonPath) = 0;
};

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

// Implemented by the loading screen's component (the object tagged "Screen" of the first scene).
class ILoadingScreen {
 public:
  virtual ~ILoadingScreen() = default;
  virtual void ShowHideGameObjects() = 0;
};

}  // namespace Popvale
