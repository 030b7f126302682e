#pragma once
// Purchases: one order at a time. Pay sends the order through the bridge and keeps its callback; the purchase
// answer that follows settles that order once (the callback is called with its success flag and dropped). An
// answer with no order waiting only logs; a second Pay while an order waits is refused at once (its callback gets
// false) so no answer can settle the wrong order.

#include <functional>
#include <string>

namespace Popvale {

class MivoBridgeHelper;

class PayManager {
 public:
  using PayCallback = std::function<void(bool success)>;

  explicit PayManager(MivoBridgeHelper& bridge) : bridge_(bridge) {}
  PayManager(const PayManager&) = delete;
  PayManager& operator=(const PayManager&) = delete;

  // The process's one instance (that of MivoBridgeHelper::Instance()).
  static PayManager& Instance();

  void Pay(const std::string& payId, PayCallback callback = {});
  bool OrderPending() const { return orderPending_; }
  // Settles the waiting order with the purchase answer's flag; returns false when no order waits.
  bool Settle(bool isSuccess);

 private:
  MivoBridgeHelper& bridge_;
  PayCallback callback;
  bool orderPending_ = false;
};

}  // namespace Popvale
