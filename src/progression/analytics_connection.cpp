/*
 * Sits between the progression managers and the analytics services: the managers call it through
 * the interfaces it implements, and each report goes to a helper looked up from the object's world
 * at that moment, so no helper pointer is kept. Two flags record what Awake connected, for
 * OnDestroy to undo.
 */
#include "progression/analytics_connection.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/popups/popup_manager.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale {

// A manager that does not exist yet is skipped and not tried again here, so the managers have to
// be made first.
void AnalyticsConnection::Awake() {
  if (DataManager* data = DataManager::Instance()) {
    data->Analytics.Connect(this);
    connectedData_ = true;
  }
  if (PopupManager* popups = PopupManager::Instance(); popups && popups->sensers == nullptr) {
    popups->sensers = this;
    connectedPopups_ = true;
  }
}

void AnalyticsConnection::OnDestroy() {
  if (DataManager* data = DataManager::Instance(); data && connectedData_) data->Analytics.Connect(nullptr);
  // Comparing with `this` leaves a reporter that took the place after Awake connected.
  if (PopupManager* popups = PopupManager::Instance(); popups && connectedPopups_ && popups->sensers == this) {
    popups->sensers = nullptr;
  }
}

void AnalyticsConnection::SendMessage(std::string_view event) {
  AnalyHelper::Instance(GetGameObject()->GetWorld())->SendMessage(event);
}

void AnalyticsConnection::OnWindowShow(std::string_view windowName, std::string_view windowPath) {
  SensersHelper::Instance(GetGameObject()->GetWorld())->OnWindowShow(windowName, windowPath);
}

void AnalyticsConnection::OnButtonClick(std::string_view buttonName, std::string_view buttonPath) {
  SensersHelper::Instance(GetGameObject()->GetWorld())->OnButtonClick(buttonName, buttonPath);
}

void AnalyticsConnection::OnLaunchStep(const std::string& launchId, const std::string& launchName, int launchTime,
                                       int launchStepTime, const std::string& launchPrevId) {
  SensersHelper::Instance(GetGameObject()->GetWorld())
      ->OnLaunchStep(launchId, launchName, launchTime, launchStepTime, launchPrevId);
}

}  // namespace Popvale
