#pragma once

#include "Server.h"
#include "Visitor.h"

namespace webapp {

/// Gives the server the application's addresses.
void AddRoutes(TServer& Server, TVisitors& Visitors);

}  // namespace webapp
