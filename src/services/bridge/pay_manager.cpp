/*
 * Holds one purchase slot that Pay fills and Settle empties.
 */
#include "services/bridge/pay_manager.h"

#include <utility>

#include "platform/core/log.h"
#include "services/bridge/mivo_bridge_helper.h"

namespace Popvale {

PayManager& PayManager::Instance() { return MivoBridgeHelper::Instance().Payments(); }

void PayManager::Pay(const std::string& payId, PayCallback newCallback) {
  engine::Log::Debug("支付,支付Id:" + payId);
  if (orderPending_) {
    engine::Log::Warning("PayManager: a purchase is already waiting for its answer; " + payId + " is refused");
    if (newCallback) newCallback(false);
    return;
  }
  // Set before DoPay so that an answer arriving during that call still finds its order.
  orderPending_ = true;
  if (newCallback) callback = std::move(newCallback);
  bridge_.DoPay(payId);
}

bool PayManager::Settle(bool isSuccess) {
  if (!orderPending_) return false;
  // Flag and callback are cleared before the call, so the callback may itself start a new Pay.
  orderPending_ = false;
  PayCallback settled = std::exchange(callback, {});
  if (settled) settled(isSuccess);
  return true;
}

}  // namespace Popvale
