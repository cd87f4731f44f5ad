#include <algorithm>
#include <mutex>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/transport/HeldSecrets.h"
#include "kalvern/core/transport/Masking.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {

void TVOVizodBase::TDropHeldSecrets::operator()(THeldSecrets* held) const { delete held; }

void TVOVizodBase::HoldCredentials() const {
  const std::string_view held[] = {FToken_Access,      FToken_Access_Secret, FToken_Refresh, FToken_Auth,
                                   FToken_Auth_Secret, FOAuth_Verifier,      App.Secret()};
  const bool recorded =
      std::ranges::any_of(held, [](auto value) { return value.size() >= THeldSecrets::ShortestValue; });
  const std::scoped_lock lock(FHeldLock);
  if (!FHeldSecrets && !recorded) return;
  if (!FHeldSecrets) FHeldSecrets.reset(new THeldSecrets);
  FHeldSecrets->Hold(held);
}

std::string TVOVizodBase::Masked(std::string_view text) const {
  HoldCredentials();
  std::unique_lock lock(FHeldLock);
  if (!FHeldSecrets) {
    lock.unlock();
    return MaskCredentials(text);
  }
  auto masked = FHeldSecrets->Mask(text);
  lock.unlock();
  MaskCredentialsInPlace(masked);
  return masked;
}

std::string TVOVizodBase::LogFileName() const { return FLogFileName ? *FLogFileName : ClassName() + ".LOG"; }

void TVOVizodBase::Log(std::string_view s) const {
  if (!Logging) return;
  const auto name = LogFileName();
  if (name.empty()) return;
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  AppendToPrivateFile(bare ? JoinPath(DocumentsFolder(), name) : name, DateTimeToIso(Now()) + ':' + Masked(s) + "\r\n");
}

void TVOVizodBase::Log(std::string_view s, TStream& Stream) const {
  if (Logging) Log(std::string(s) + Stream.ReadAll());
  Stream.Position = Stream.Size();
}

}  // namespace kalvern
