#pragma once

#include "Server.h"
#include "Visitor.h"

namespace webapp {

/// Pages are made of patterns: each value is escaped for the element or attribute in which its {} stands, and only
/// another THTML goes in as it is.
using THTML = TXMLText;

void SendPage(Response& response, std::string_view title, const THTML& body);
void SendError(Response& response, int status, std::string_view text);
/// The services to which a visitor is signed in.
struct TSignedIn {
  bool Box, Google, Twitter;
};

/// Shows what the visitor's components hold for the services that they are signed in to, and the order to pay.
void SendHome(Response& response, TVisitor& visitor, TSignedIn signedIn);
void SendStyle(const Request& request, Response& response);

}  // namespace webapp
