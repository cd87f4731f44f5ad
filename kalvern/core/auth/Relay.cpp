#include "kalvern/core/auth/Relay.h"

#include <algorithm>

#include "kalvern/core/helpers/TextHelpers.h"
#include "kalvern/core/wire/Hosts.h"
#include "kalvern/platform/classes/Strings.h"

namespace kalvern {

std::string RelayBaseURL;

namespace {

bool IsLoginHost(const TURLParts& url) {
  return std::ranges::any_of(Hosts.Logins(),
                             [&](const THost* host) { return TURLParts(*host).Origin() == url.Origin(); });
}

/// Pryv names its access page itself, on a host of its domain. Users' files lie in that domain too, below other paths.
bool IsPryvAccessPage(const TURLParts& url) {
  const auto label = url.Authority.substr(0, url.Authority.find('.'));
  const auto path = url.Resource.substr(0, url.Resource.find_first_of("?#"));
  const auto inName = [](char c) { return IsAlphanumeric(c) || c == '-'; };
  const auto domain = ReplaceAll(TURLParts(Hosts.Pryv.Domain).Origin(), "://", "://" + LowerCase(label) + '.');
  return !label.empty() && std::ranges::all_of(label, inName) && url.Origin() == domain &&
         (path == "/access" || path.starts_with("/access/")) && !Contains(path, "..") && !Contains(path, "%");
}

}  // namespace

std::string CheckURL(std::string_view URL) { return RelayBaseURL + "/site/cloud/?url=" + TTextHelpers::URLEncode(URL); }

std::optional<std::string> RelayTarget(std::string_view URL) {
  const TURLParts url(URL);
  if (url.Authority.empty()) return std::nullopt;  // "//host" must not pass for a host setting that was emptied
  if (!IsLoginHost(url) && !IsPryvAccessPage(url)) return std::nullopt;
  return PercentEncode(URL, [](char c) { return c > ' ' && c < '\x7F' && !IsOneOf(c, "\"<>\\"); });
}

}  // namespace kalvern
