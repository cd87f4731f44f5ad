#include "kalvern/social/picasa/Model.h"

#include "kalvern/core/wire/MemberReader.h"

namespace kalvern::picasa {
namespace {

void ReadAuthors(const TJSONObject& entry, TPicasaUser& author) {
  for (const auto& each : entry["author"].Elements()) author.FromJSON(each);
}

void ReadFirstURL(const TJSONArray& media, std::string& url) { MemberReader(media.At(0)).Keeping().Read("url", url); }

/// A text that is not two numbers leaves the position as it was.
void ReadPosition(std::string_view text, TPicasaPhoto& photo) {
  const auto pieces = Pieces(text, ' ');
  if (pieces.size() < 2) return;
  const auto latitude = TryStrTo<double>(pieces[0]), longitude = TryStrTo<double>(pieces[1]);
  if (!latitude || !longitude) return;
  photo.Latitude = *latitude;
  photo.Longitude = *longitude;
}

}  // namespace

void TPicasaUser::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Keeping()
      .Read({"name", "$t"}, FullName)
      .Read({"gphoto$nickname", "$t"}, NickName)
      .Read({"gphoto$user", "$t"}, ID);
}

void TPicasaComment::FromJSON(const TJSONObject& jo) {
  MemberReader(jo)
      .Keeping()
      .Read({"gphoto$id", "$t"}, ID)
      .Read({"title", "$t"}, Title)
      .Read({"content", "$t"}, Text)
      .Read({"published", "$t"}, PublishDate);
  ReadAuthors(jo, Author);
}

void TPicasaPhoto::FromJSON(const TJSONObject& jo) {
  FSource.KeepAtom(jo);
  MemberReader(jo)
      .Keeping()
      .Read({"gphoto$id", "$t"}, ID)
      .Read({"gphoto$albumid", "$t"}, AlbumID)
      .Read({"title", "$t"}, FileName)
      .Read({"summary", "$t"}, Summary)
      .Read({"updated", "$t"}, Updated)
      .Read({"content", "src"}, ImageURL)
      .With({"media$group", "media$keywords", "$t"}, [&](const auto& words) { Tags.SetCommaText(words.Text()); });
  ReadFirstURL(jo["media$group"]["media$thumbnail"], ThumbnailURL);
  ReadPosition(jo["georss$where"]["gml$Point"]["gml$pos"]["$t"].Text(), *this);
  ReadAuthors(jo, Author);
}

void TPicasaPhoto::Assign(const TPicasaPhoto& Source) {
  AssignExcept(*this, Source, AlbumID, Tags, ThumbnailURL, Updated, Author);
}

void TPicasaAlbum::FromJSON(const TJSONObject& jo) {
  FSource.KeepAtom(jo);
  MemberReader(jo)
      .Keeping()
      .Read({"gphoto$id", "$t"}, ID)
      .Read({"title", "$t"}, Title)
      .Read({"summary", "$t"}, Summary)
      .Read({"updated", "$t"}, Updated);
  ReadFirstURL(jo["media$group"]["media$content"], ImageURL);
}

void TPicasaAlbum::Assign(const TPicasaAlbum& Source) {
  std::tie(ID, Title, Summary, ImageURL, Updated, FSource) =
      std::tie(Source.ID, Source.Title, Source.Summary, Source.ImageURL, Source.Updated, Source.FSource);
  Photos.Assign(Source.Photos);
}

}  // namespace kalvern::picasa
