#pragma once

#include <utility>

namespace kalvern {

/// Runs an action, which must not throw, on every way out of a scope.
template <class TAction>
class TFinally {
 public:
  explicit TFinally(TAction action) : FAction(std::move(action)) {}
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;
  ~TFinally() { FAction(); }

 private:
  TAction FAction;
};

}  // namespace kalvern
