#pragma once
// Connects the progression layer's analytics seams to the analytics services, on the persistent manager object
// (Managers::Init adds it after the four managers): DataManager's named events (DataManager::Analytics) go to
// AnalyHelper, the popup manager's window and button reports (PopupManager::sensers) to SensersHelper. A seam
// already connected elsewhere (a test's fake) is left as it is. Destroyed, it disconnects what it connected. It also
// hears the host receiver's launch-time marks and reports them with SensersHelper::OnLaunchStep.

#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "progression/analytics_seam.h"
#include "progression/popups/popup_ports.h"
#include "services/bridge/launch_step_port.h"

namespace Popvale {

class AnalyticsConnection : public engine::SceneComponentOf<AnalyticsConnection>,
                            public AnalyticsSink,
                            public ISensersHelper,
                            public ILaunchStepReporter {
 public:
  static constexpr const char* kComponentName = "AnalyticsConnection";

  void Awake() override;
  void OnDestroy() override;

  void SendMessage(std::string_view event) override;
  void OnWindowShow(std::string_view windowName, std::string_view windowPath) override;
  void OnButtonClick(std::string_view buttonName, std::string_view buttonPath) override;
  void OnLaunchStep(const std::string& launchId, const std::string& launchName, int launchTime, int launchStepTime,
                    const std::string& launchPrevId) override;

 private:
  bool connectedData_ = false;
  bool connectedPopups_ = false;
};

}  // namespace Popvale
