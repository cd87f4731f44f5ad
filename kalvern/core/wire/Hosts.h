#pragma once

#include <string>
#include <vector>

namespace kalvern {

/// Where the services are: each setting is a scheme, a host and, if need be, a port, with no final slash. Change them
/// before the first request, to reach a service through a gateway or to stand in for it. Scopes and XML namespaces are
/// identifiers and do not move with them.
struct THosts {
  struct {
    std::string Service = "https://drive.amazonaws.com";
    std::string Token = "https://api.amazon.com";
    std::string Login = "https://www.amazon.com";
  } Amazon;
  struct {
    std::string Api = "https://developer.api.bitcasa.com";
    std::string DeveloperPage = "https://developer.bitcasa.com";
  } Bitcasa;
  struct {
    std::string Api = "https://api.box.com";
    std::string Upload = "https://upload.box.com";
    std::string Web = "https://app.box.com";
    std::string DeveloperPage = "https://developer.box.com";
  } Box;
  struct {
    std::string Api = "https://api.dropbox.com";
    std::string Content = "https://api-content.dropbox.com";
    std::string Web = "https://www.dropbox.com";
    std::string DeveloperPage = "https://www.dropbox.com/developers";
  } Dropbox;
  struct {
    std::string Graph = "https://graph.facebook.com";
    std::string Web = "https://www.facebook.com";
    std::string DeveloperPage = "https://developers.facebook.com";
  } Facebook;
  struct {
    std::string Api = "https://api.flickr.com";
    std::string Upload = "https://up.flickr.com";
    std::string Web = "https://www.flickr.com";
    std::string DeveloperPage = "https://www.flickr.com/services/api/";
  } Flickr;
  struct {
    std::string Api = "https://api.foursquare.com";
    std::string Web = "https://foursquare.com";
    std::string DeveloperPage = "https://developer.foursquare.com";
  } Foursquare;
  struct {
    std::string Accounts = "https://accounts.google.com";
    std::string Api = "https://www.googleapis.com";
    std::string Contacts = "https://www.google.com";
    std::string Maps = "https://maps.googleapis.com";
    std::string Picasa = "https://picasaweb.google.com";
    std::string YouTubeLinks = "https://youtu.be";
    std::string DeveloperPage = "https://console.developers.google.com";
    std::string YouTubeDeveloperPage = "https://developers.google.com/youtube";
  } Google;
  struct {
    std::string Api = "https://api.linkedin.com";
    std::string Web = "https://www.linkedin.com";
    std::string DeveloperPage = "https://developer.linkedin.com";
  } LinkedIn;
  struct {
    std::string Login = "https://login.live.com";
    std::string OAuth = "https://oauth.live.com";
    std::string Api = "https://apis.live.net";
    std::string OneDrive = "https://api.onedrive.com";
    std::string DeveloperPage = "https://dev.live.com";
  } Live;
  struct {
    std::string Api = "https://api-3t.paypal.com";
    std::string SandboxApi = "https://api-3t.sandbox.paypal.com";
    std::string Web = "https://www.paypal.com";
    std::string SandboxWeb = "https://www.sandbox.paypal.com";
  } PayPal;
  struct {
    /// A user's host is the user's name, a dot and this domain.
    std::string Domain = "https://pryv.io";
    std::string Registration = "https://reg.pryv.io";
    std::string DeveloperPage = "https://api.pryv.com";
  } Pryv;
  struct {
    std::string Api = "https://api.twitter.com";
    std::string DeveloperPage = "https://dev.twitter.com";
  } Twitter;

  /// Every setting but the developer pages, for moving them all at once.
  std::vector<std::string*> All();
};

extern THosts Hosts;

}  // namespace kalvern
