// The GET requests.
#include <array>
#include <numeric>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/transport/Exchange.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

constexpr std::string_view ResultTag = "HTTPS GET RESULT:";
constexpr int TextBlock = 1023, FileBlock = 1025;

constexpr auto Successes = [] {
  std::array<int, 100> statuses{};
  std::iota(statuses.begin(), statuses.end(), 200);
  return statuses;
}();

/// What the log keeps of a download: its content is the user's data, and may be larger than the memory.
std::string Downloaded(const std::string& url, int status, std::int64_t size) {
  return std::string(ResultTag) + std::to_string(status) + ' ' + std::to_string(size) + " bytes from " + url;
}

TExchange Describe(const std::string& url, const TCoreCloudHeaders& headers, int block, std::int64_t size = 0,
                   std::function<void(std::string_view)> sink = {}) {
  TExchange exchange;
  exchange.Request.URL = url;
  exchange.Request.Headers = headers;
  exchange.Failure = TExchange::TFailure::OpenURL;
  exchange.StartTag = "HTTPS GET: ";
  exchange.AnswerTag = sink ? "" : ResultTag;
  exchange.Sink = std::move(sink);
  exchange.Download = {.Name = url, .Block = block, .Total = size, .MarksEnd = true};
  return exchange;
}

}  // namespace

std::string TVOVizodBase::HttpsGet(const std::string& Url, const TCoreCloudHeaders& Headers) {
  return Exchange(Describe(Url, Headers, TextBlock)).Body;  // SendGet(WholeAddress(Url)), without making the copy
}

std::int64_t TVOVizodBase::HttpsGet(const std::string& Url, TStream& Stream, const TCoreCloudHeaders& Headers) {
  std::int64_t size = 0;
  const auto answer = Exchange(Describe(Url, Headers, TextBlock, 0, [&](auto bytes) {
    Stream.Write(bytes);
    size += std::ssize(bytes);
  }));
  Log(Downloaded(Url, answer.Status, size));
  return Stream.Size();
}

std::string TVOVizodBase::HttpsGet(const std::string& Url, const std::string& FileName, std::int64_t Size) {
  return HttpsGet(Url, {}, FileName, Size);
}

std::string TVOVizodBase::HttpsGet(const std::string& Url, const TCoreCloudHeaders& Headers,
                                   const std::string& FileName, std::int64_t Size) {
  ReceiveFile(Describe(Url, Headers, FileBlock, Size), FileName);
  return {};
}

std::string TVOVizodBase::HttpsGet(const std::string& Url, TMemoryStream& Stream, std::int64_t Size) {
  std::int64_t size = 0;
  const auto answer = Exchange(Describe(Url, {}, FileBlock, Size, [&](auto bytes) {
    Stream.Write(bytes);
    size += std::ssize(bytes);
  }));
  if (LogLevel == llDetail) Log(Downloaded(Url, answer.Status, size));
  return {};
}

TAnswer TVOVizodBase::SendGet(const TAddress& Address, const TCoreCloudHeaders& Headers) {
  return Exchange(Describe(Address.Text(), Headers, TextBlock));
}

TAnswer TVOVizodBase::SendGetInFileBlocks(const TAddress& Address) {
  return Exchange(Describe(Address.Text(), {}, FileBlock));
}

bool TVOVizodBase::DownloadFile(const TAddress& Address, const TCoreCloudHeaders& Headers,
                                const std::string& TargetFile, std::int64_t Size) {
  auto exchange = Describe(Address.Text(), Headers, FileBlock, Size);
  exchange.ReadStatuses = Successes;
  return ReceiveFile(std::move(exchange), TargetFile);
}

bool TVOVizodBase::ReceiveFile(TExchange&& exchange, const std::string& FileName) {
  TReplacingFile file(FileName);
  const bool takesErrors = exchange.ReadStatuses.empty();
  const auto url = exchange.Request.URL;
  std::int64_t size = 0;
  exchange.AnswerTag = {};
  exchange.Sink = [&](std::string_view bytes) {
    file.Append(bytes);
    size += std::ssize(bytes);
  };
  const auto answer = Exchange(std::move(exchange));
  if (!answer.Ok() && !takesErrors) return false;
  file.Commit();
  Log(Downloaded(url, answer.Status, size));
  return true;
}

std::unique_ptr<TJSONObject> TVOVizodBase::GetJSONObject(const std::string& URL) {
  auto value = TJSONValue::Parse(FixupJSON(SendGetInFileBlocks(WholeAddress(URL)).Body));
  return value.AsObject() ? std::make_unique<TJSONObject>(std::move(value)) : nullptr;
}

std::string TVOVizodBase::GetJSONValue(const std::string& URL, std::string_view ID) {
  const auto object = GetJSONObject(URL);
  return object ? GetJSONProp(*object, ID) : "";
}

}  // namespace kalvern
