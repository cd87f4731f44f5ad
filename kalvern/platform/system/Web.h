#pragma once

#include <functional>
#include <string>

#include "kalvern/platform/classes/Component.h"

// What the library needs of a web framework.
namespace kalvern {

/// One browser user's running web application. The host implements it over its own framework.
class TIWApplication {
 public:
  virtual ~TIWApplication() = default;

  /// The address under which the browser reaches the application, without a final slash.
  virtual std::string GetApplicationURL() const = 0;
  /// Sends the browser to `URL`, normally by answering the current request with a redirect. The library passes true
  /// for both flags; a host that has no use for them ignores them.
  virtual void GoToURL(const std::string& URL, bool SameWindow, bool KeepSession) = 0;
};

/// The object of which a web application has one for all its users; the owner of the library's server controller.
class TIWServerControllerBase : public TComponent {
 public:
  using TComponent::TComponent;

  /// For a framework that carries the session in the path: the segment that leads back to the session of
  /// `Application`. Empty when the application's address is enough.
  virtual std::string SessionPath(const TIWApplication& /*Application*/) const { return {}; }
};

/// One pass over the host's pending messages, run after each progress event. Optional; set it before any request.
extern std::function<void()> ProcessMessages;

}  // namespace kalvern
