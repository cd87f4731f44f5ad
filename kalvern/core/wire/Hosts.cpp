#include "kalvern/core/wire/Hosts.h"

namespace kalvern {

THosts Hosts;

std::vector<std::string*> THosts::All() {
  return {&Amazon.Service,
          &Amazon.Token,
          &Amazon.Login,
          &Bitcasa.Api,
          &Box.Api,
          &Box.Upload,
          &Box.Web,
          &Dropbox.Api,
          &Dropbox.Content,
          &Dropbox.Web,
          &Facebook.Graph,
          &Facebook.Web,
          &Flickr.Api,
          &Flickr.Upload,
          &Flickr.Web,
          &Foursquare.Api,
          &Foursquare.Web,
          &Google.Accounts,
          &Google.Api,
          &Google.Contacts,
          &Google.Maps,
          &Google.Picasa,
          &Google.YouTubeLinks,
          &LinkedIn.Api,
          &LinkedIn.Web,
          &Live.Login,
          &Live.OAuth,
          &Live.Api,
          &Live.OneDrive,
          &PayPal.Api,
          &PayPal.SandboxApi,
          &PayPal.Web,
          &PayPal.SandboxWeb,
          &Pryv.Domain,
          &Pryv.Registration,
          &Twitter.Api};
}

}  // namespace kalvern
