#pragma once

#include <optional>
#include <string>
#include <string_view>

// Most logins reach the service's consent page by way of a relay page, which the application serves.
namespace kalvern {

/// The scheme and host of the relay page. Empty, the default, means the application's own "/site/cloud/".
extern std::string RelayBaseURL;

/// The address of the relay page with `URL` in its query field "url".
std::string CheckURL(std::string_view URL);

/// For the handler of the relay page: given the decoded field "url", the address to redirect to, fit for a Location
/// header. Nothing unless it lies on one of the configured login or checkout hosts.
std::optional<std::string> RelayTarget(std::string_view URL);

}  // namespace kalvern
