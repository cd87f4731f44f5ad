#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/transport/Masking.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {

std::string TVOVizodBase::LogFileName() const { return FLogFileName ? *FLogFileName : ClassName() + ".LOG"; }

void TVOVizodBase::Log(std::string_view s) const {
  if (!Logging) return;
  const auto name = LogFileName();
  if (name.empty()) return;
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  AppendToPrivateFile(bare ? JoinPath(DocumentsFolder(), name) : name,
                      DateTimeToIso(Now()) + ':' + MaskCredentials(s) + "\r\n");
}

void TVOVizodBase::Log(std::string_view s, TStream& Stream) const {
  if (Logging) Log(std::string(s) + Stream.ReadAll());
  Stream.Position = Stream.Size();
}

}  // namespace kalvern
