#pragma once

#include "Server.h"
#include "Visitor.h"

// What a visitor does with their Box files. The fields "folder" and "item" hold ids; an empty "folder" is the root.
namespace webapp {

void CreateFolder(TVisitor& visitor, const Request& request, Response& response);
void Upload(TVisitor& visitor, const Request& request, Response& response);
void Download(TVisitor& visitor, const Request& request, Response& response);
void Delete(TVisitor& visitor, const Request& request, Response& response);

}  // namespace webapp
