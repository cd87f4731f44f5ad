#pragma once

#include "kalvern/core/VOVizodBase.h"

// The events around the transfer of a photo or a video. `Allow` arrives as true, and false cancels the transfer. A
// handler must not empty the list that the running call works on; if it destroys the component, the call throws.
namespace kalvern {

using TBeforeAddEvent = std::function<void(TObject* Sender, const std::string& AFileName, bool& Allow)>;
/// Follows every upload that was allowed. `AItem` is nullptr when it failed.
template <class TItem>
using TAfterAddEvent = std::function<void(TObject* Sender, const std::string& AFileName, TItem* AItem)>;
/// The handler may choose another file.
template <class TItem>
using TBeforeDownloadEvent = std::function<void(TObject* Sender, TItem& AItem, std::string& AFileName, bool& Allow)>;
/// Follows a download that arrived whole, and no other.
template <class TItem>
using TAfterDownloadEvent = std::function<void(TObject* Sender, TItem& AItem, const std::string& AFileName)>;

/// A component that raises such events.
template <class TBase>
class TMediaService : public TBase {
 public:
  using TBase::TBase;

 protected:
  /// Raises the event when it has a handler, and throws when the handler destroyed the component, so that no further
  /// step can touch it.
  void RaiseMediaEvent(const auto& Handler, auto&... Arguments) {
    const auto alive = this->Lifetime();
    this->Raise(Handler, Arguments...);
    if (alive.expired()) throw Exception("The component was destroyed by one of its handlers");
  }

  /// The same for a "before" event; gives its `Allow`.
  bool HandlerAllows(const auto& Handler, auto&... Arguments) {
    bool allow = true;
    RaiseMediaEvent(Handler, Arguments..., allow);
    return allow;
  }
};

/// A component that uploads and downloads photos of the class `TPhoto`.
template <class TBase, class TPhoto>
class TPhotoService : public TMediaService<TBase> {
 public:
  using TMediaService<TBase>::TMediaService;

  TBeforeAddEvent OnBeforeAddPhoto;
  TAfterAddEvent<TPhoto> OnAfterAddPhoto;
  TBeforeDownloadEvent<TPhoto> OnBeforeDownloadPhoto;
  TAfterDownloadEvent<TPhoto> OnAfterDownloadPhoto;

 protected:
  virtual bool DoBeforeAddPhoto(const std::string& AFileName) {
    return this->HandlerAllows(OnBeforeAddPhoto, AFileName);
  }
  virtual void DoAfterAddPhoto(const std::string& AFileName, TPhoto* APhoto) {
    this->RaiseMediaEvent(OnAfterAddPhoto, AFileName, APhoto);
  }
  virtual bool DoBeforeDownloadPhoto(TPhoto& APhoto, std::string& AFileName) {
    return this->HandlerAllows(OnBeforeDownloadPhoto, APhoto, AFileName);
  }
  virtual void DoAfterDownloadPhoto(TPhoto& APhoto, const std::string& AFileName) {
    this->RaiseMediaEvent(OnAfterDownloadPhoto, APhoto, AFileName);
  }

  /// Downloads between the two events. False when the handler or the service refuses.
  bool DownloadWithEvents(TPhoto& Photo, const TAddress& Address, std::string FileName) {
    if (!DoBeforeDownloadPhoto(Photo, FileName) || !this->DownloadFile(Address, {}, FileName)) return false;
    DoAfterDownloadPhoto(Photo, FileName);
    return true;
  }
};

}  // namespace kalvern
