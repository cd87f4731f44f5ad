#include "kalvern/core/wire/Hosts.h"

#include <algorithm>

#include "kalvern/platform/classes/Strings.h"
#include "kalvern/platform/system/Http.h"

namespace kalvern {
namespace {

/// Every group, in the order of their declaration.
std::vector<THostGroup*>& Groups() {
  static std::vector<THostGroup*> groups;
  return groups;
}

/// Whether `host` is `domain` or lies below it, both given as an authority, a host with its port if need be.
bool IsOnOrBelow(std::string_view host, std::string_view domain) {
  const auto port = [](std::string_view authority) {
    const auto colon = authority.rfind(':');
    return colon == std::string_view::npos ? std::pair(authority, std::string_view())
                                           : std::pair(authority.substr(0, colon), authority.substr(colon));
  };
  const auto [name, namePort] = port(host);
  const auto [parent, parentPort] = port(domain);
  return namePort == parentPort && !parent.empty() &&
         (SameText(name, parent) || (name.size() > parent.size() && name[name.size() - parent.size() - 1] == '.' &&
                                     SameText(name.substr(name.size() - parent.size()), parent)));
}

/// Whether `origin` is on the host `own`, both in the form of TURLParts::Origin; a "*" in `own` stands for a run of
/// letters, digits and hyphens.
bool IsOn(std::string_view origin, std::string_view own) {
  const auto star = own.find('*');
  if (star == std::string_view::npos) return origin == own;
  const auto head = own.substr(0, star);
  const auto tail = own.substr(star + 1);
  if (origin.size() <= head.size() + tail.size() || !origin.starts_with(head) || !origin.ends_with(tail)) return false;
  return std::ranges::all_of(origin.substr(head.size(), origin.size() - head.size() - tail.size()),
                             [](char c) { return IsAlphanumeric(c) || c == '-'; });
}

}  // namespace

THosts Hosts;

THost::THost(THostGroup& Group, std::string_view URL, THostKind Kind) : std::string(URL), FDefault(URL), FKind(Kind) {
  Group.FHosts.push_back(this);
}

THostGroup::THostGroup() { Groups().push_back(this); }

THostGroup::~THostGroup() { std::erase(Groups(), this); }

bool THostGroup::Trusts(std::string_view URL) const {
  const TURLParts url(URL);
  // Only plain names: "https://host@elsewhere" or "https://host\.elsewhere" must not be read as being on the host.
  const auto plain = [](char c) { return IsAlphanumeric(c) || IsOneOf(c, "-.:"); };
  if (!SameText(url.Scheme, "https") || url.Authority.empty() || !std::ranges::all_of(url.Authority, plain))
    return false;
  const auto origin = url.Origin();
  return std::ranges::any_of(FHosts, [&](const THost* host) {
    const TURLParts own(*host);
    if (!SameText(own.Scheme, "https")) return false;
    if (host->Kind() == hoDomain) {
      return IsOnOrBelow(origin.substr(origin.find("://") + 3), own.Origin().substr(own.Origin().find("://") + 3));
    }
    return host->Kind() != hoPage && IsOn(origin, own.Origin());
  });
}

std::vector<THost*> THosts::All() {
  std::vector<THost*> all;
  for (auto* group : Groups()) {
    for (auto* host : group->FHosts) {
      if (host->Kind() != hoPage) all.push_back(host);
    }
  }
  return all;
}

std::vector<const THost*> THosts::Logins() const {
  std::vector<const THost*> logins;
  for (const auto* group : Groups()) {
    std::ranges::copy_if(group->FHosts, std::back_inserter(logins),
                         [](const THost* host) { return host->Kind() == hoLogin; });
  }
  return logins;
}

}  // namespace kalvern
