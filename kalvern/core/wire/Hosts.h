#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kalvern {

enum class THostKind {
  /// A host that requests go to.
  hoService,
  /// One too, and one that the relay page may send a browser to: a consent or checkout page lies on it.
  hoLogin,
  /// A page for the developer, which requests never go to.
  hoPage,
  /// This host and every host below it, which answers may name: only a domain that nobody but the service can use.
  hoDomain,
};
using enum THostKind;

class THostGroup;

/// A host setting: a scheme, a host and, if need be, a port, with no final slash. It is declared in its service's group
/// with its kind, and that declaration is all that the host table, the relay page and the checks of answers know of it.
/// A "*" in the first label of the host stands for any letters, digits and hyphens there: the form of hosts that only
/// answers name.
class THost : public std::string {
 public:
  THost(THostGroup& Group, std::string_view URL, THostKind Kind = hoService);
  THost(const THost&) = delete;
  /// Takes the other setting's value; the kind stays.
  THost& operator=(const THost& Other) { return *this = static_cast<const std::string&>(Other); }
  THost& operator=(std::string Value) {
    std::string::operator=(std::move(Value));
    return *this;
  }

  THostKind Kind() const { return FKind; }
  /// The value that it is declared with.
  std::string_view Default() const { return FDefault; }

 private:
  std::string_view FDefault;
  THostKind FKind;
};

/// The hosts of one service.
class THostGroup {
 public:
  THostGroup(const THostGroup&) = delete;
  THostGroup& operator=(const THostGroup&) = delete;

  /// Whether the user's credentials may go to `URL`, an address that an answer names: only when it is an https address
  /// on one of the group's hosts or of their forms, or on or below one of its domains.
  bool Trusts(std::string_view URL) const;

 protected:
  THostGroup();
  ~THostGroup();

 private:
  friend class THost;
  friend struct THosts;

  std::vector<THost*> FHosts;
};

/// Where the services are. Change the settings before the first request, to reach a service through a gateway or to
/// stand in for it. Scopes and XML namespaces are identifiers and do not move with them.
struct THosts {
  struct : THostGroup {
    THost Service{*this, "https://drive.amazonaws.com"};
    THost Token{*this, "https://api.amazon.com"};
    THost Login{*this, "https://www.amazon.com", hoLogin};
    /// The hosts that the endpoint answer names for an account: metadata in the account's region, and content.
    THost MetadataNA{*this, "https://cdws.us-east-1.amazonaws.com"};
    THost MetadataEU{*this, "https://cdws.eu-west-1.amazonaws.com"};
    THost MetadataFE{*this, "https://cdws.us-west-2.amazonaws.com"};
    THost Content{*this, "https://content-*.drive.amazonaws.com"};
  } Amazon;
  struct : THostGroup {
    THost Api{*this, "https://developer.api.bitcasa.com", hoLogin};
    THost DeveloperPage{*this, "https://developer.bitcasa.com", hoPage};
  } Bitcasa;
  struct : THostGroup {
    THost Api{*this, "https://api.box.com", hoLogin};
    THost Upload{*this, "https://upload.box.com"};
    THost Web{*this, "https://app.box.com"};
    THost DeveloperPage{*this, "https://developer.box.com", hoPage};
  } Box;
  struct : THostGroup {
    THost Api{*this, "https://api.dropbox.com"};
    THost Content{*this, "https://api-content.dropbox.com"};
    THost Web{*this, "https://www.dropbox.com", hoLogin};
    THost DeveloperPage{*this, "https://www.dropbox.com/developers", hoPage};
  } Dropbox;
  struct : THostGroup {
    THost Graph{*this, "https://graph.facebook.com"};
    THost Web{*this, "https://www.facebook.com", hoLogin};
    THost DeveloperPage{*this, "https://developers.facebook.com", hoPage};
  } Facebook;
  struct : THostGroup {
    THost Api{*this, "https://api.flickr.com"};
    THost Upload{*this, "https://up.flickr.com"};
    THost Web{*this, "https://www.flickr.com", hoLogin};
    THost DeveloperPage{*this, "https://www.flickr.com/services/api/", hoPage};
  } Flickr;
  struct : THostGroup {
    THost Api{*this, "https://api.foursquare.com"};
    THost Web{*this, "https://foursquare.com", hoLogin};
    THost DeveloperPage{*this, "https://developer.foursquare.com", hoPage};
  } Foursquare;
  struct : THostGroup {
    THost Accounts{*this, "https://accounts.google.com", hoLogin};
    THost Api{*this, "https://www.googleapis.com"};
    THost Contacts{*this, "https://www.google.com"};
    THost Maps{*this, "https://maps.googleapis.com"};
    THost Picasa{*this, "https://picasaweb.google.com"};
    THost YouTubeLinks{*this, "https://youtu.be"};
    THost DeveloperPage{*this, "https://console.developers.google.com", hoPage};
    THost YouTubeDeveloperPage{*this, "https://developers.google.com/youtube", hoPage};
    /// Where Google Drive's contents lie, which its answers name.
    THost DriveContent{*this, "https://doc-*-docs.googleusercontent.com"};
  } Google;
  struct : THostGroup {
    THost Api{*this, "https://api.linkedin.com"};
    THost Web{*this, "https://www.linkedin.com", hoLogin};
    THost DeveloperPage{*this, "https://developer.linkedin.com", hoPage};
  } LinkedIn;
  struct : THostGroup {
    THost Login{*this, "https://login.live.com", hoLogin};
    THost OAuth{*this, "https://oauth.live.com"};
    THost Api{*this, "https://apis.live.net"};
    THost OneDrive{*this, "https://api.onedrive.com"};
    THost DeveloperPage{*this, "https://dev.live.com", hoPage};
  } Live;
  struct : THostGroup {
    THost Api{*this, "https://api-3t.paypal.com"};
    THost SandboxApi{*this, "https://api-3t.sandbox.paypal.com"};
    THost Web{*this, "https://www.paypal.com", hoLogin};
    THost SandboxWeb{*this, "https://www.sandbox.paypal.com", hoLogin};
  } PayPal;
  struct : THostGroup {
    /// A user's host is the user's name, a dot and this domain.
    THost Domain{*this, "https://pryv.io", hoDomain};
    THost Registration{*this, "https://reg.pryv.io", hoLogin};
    THost DeveloperPage{*this, "https://api.pryv.com", hoPage};
  } Pryv;
  struct : THostGroup {
    THost Api{*this, "https://api.twitter.com", hoLogin};
    THost DeveloperPage{*this, "https://dev.twitter.com", hoPage};
  } Twitter;

  /// Every setting but the developer pages, for moving them all at once.
  std::vector<THost*> All();
  /// The hosts on which the relay page may send a browser to a consent or checkout page.
  std::vector<const THost*> Logins() const;
};

extern THosts Hosts;

}  // namespace kalvern
