// The uploads of files and streams.
#include <algorithm>
#include <cerrno>

#include "kalvern/core/VOVizodBase.h"
#include "kalvern/core/transport/Exchange.h"
#include "kalvern/core/transport/Masking.h"
#include "kalvern/core/wire/FramedStream.h"
#include "kalvern/platform/system/PrivateFiles.h"

namespace kalvern {
namespace {

constexpr std::size_t MostHeaderCharacters = 2048;

bool IsMultipart(THTTPCommand command) {
  return command == hcPostMultiPart || command == hcPostMultiPartRelated || command == hcPutMultiPart;
}

const char* VerbOf(THTTPCommand command) {
  if (command == hcPatch) return "PATCH";
  return command == hcPost || command == hcPostMultiPart || command == hcPostMultiPartRelated ? "POST" : "PUT";
}

TCoreCloudHeaders HeadersOf(THTTPCommand command, TCoreCloudHeaders headers) {
  if (command == hcPutNoHeader) return {};
  if (IsMultipart(command)) {
    const std::string kind = command == hcPostMultiPartRelated ? "related" : "form-data";
    AddHeader(headers, "Content-Type", ("multipart/" + kind + "; boundary=").append(MultipartBoundary));
  } else if (command != hcPutData) {
    for (const TCoreCloudHeader& added : {TCoreCloudHeader{"Content-Type", "application/octet-stream"},
                                          TCoreCloudHeader{"Content-Transfer-Encoding", "binary"}}) {
      if (command == hcPost)
        std::erase_if(headers, [&](const auto& own) { return SameText(own.header, added.header); });
      headers.push_back(added);
    }
  }
  return headers;
}

std::string LastSegment(std::string_view url) { return std::string(url.substr(url.find_last_of("/\\") + 1)); }

}  // namespace

TAnswer TVOVizodBase::SendStream(const std::string& url, const std::string& name, TStream& content,
                                 const TCoreCloudHeaders& headers, std::string_view partData, THTTPCommand command) {
  const auto delimiter = std::string("--").append(MultipartBoundary);
  const auto opening = ((command == hcPostMultiPartRelated ? "" : delimiter) + "\r\n").append(partData);
  TFramedStream framed(opening, content, "\r\n" + delimiter + "--\r\n", MultipartBoundary);

  TExchange exchange;
  exchange.Request = {.Verb = VerbOf(command), .URL = url, .Headers = HeadersOf(command, headers)};
  exchange.Request.BodyStream = IsMultipart(command) ? &framed : &content;
  exchange.Failure = TExchange::TFailure::LastError;
  exchange.AnswerTag = "HTTPS PUT RESULT:";
  exchange.Upload = {.Name = name, .Block = 4096, .Total = content.Size(), .Start = content.Position};
  if (IsMultipart(command)) exchange.Upload.Framing = std::ssize(opening);
  return Exchange(std::move(exchange));
}

std::string TVOVizodBase::BeginUpload(const std::string& url) {
  Log("HTTPS PUT: " + url);
  return HostAddress(ExtractServer(url), Contains(TURLParts(url).Resource, "/") ? RemoveServer(url) : "");
}

std::string TVOVizodBase::HttpsPut(const std::string& url, const std::string& tgtdir, const std::string& tgtfn,
                                   const TCoreCloudHeaders& customheaders, std::string_view customdata,
                                   THTTPCommand HttpCommand, std::string& HttpResponseHeader) {
  const auto address = BeginUpload(url);
  HttpResponseHeader.clear();
  const auto fileName = JoinPath(tgtdir, tgtfn.empty() ? LastSegment(url) : tgtfn);
  int error = 0;
  const auto file = TRegularFile::Open(fileName, error);
  // What is missing or no regular file sends nothing; a file that cannot be opened fails as file work does. The path
  // is not asked again, for it may name another file by now.
  const bool absent = error == ENOENT || error == ENOTDIR || error == EISDIR || error == EINVAL;
  if (!file && !absent) throw Exception(FileErrorText("open file", fileName, error));
  if (!file) return {};
  auto answer = SendRegularFile(address, fileName, *file, customheaders, customdata, HttpCommand);
  HttpResponseHeader = answer.Headers.substr(0, MostHeaderCharacters);
  return std::move(answer.Body);
}

std::string TVOVizodBase::HttpsPut(const std::string& url, const std::string& tgtdir, const std::string& tgtfn,
                                   const TCoreCloudHeaders& customheaders, std::string_view customdata,
                                   THTTPCommand HttpCommand) {
  std::string answerHeaders;
  return HttpsPut(url, tgtdir, tgtfn, customheaders, customdata, HttpCommand, answerHeaders);
}

std::string TVOVizodBase::HttpsPut(const std::string& url, TStream& AStream, const TCoreCloudHeaders& customheaders,
                                   std::string_view customdata, THTTPCommand HttpCommand) {
  // Masked before it is cut, since a token may hold a slash.
  return SendStream(BeginUpload(url), LastSegment(MaskCredentials(url)), AStream, customheaders, customdata,
                    HttpCommand == hcPatch ? hcPutNoHeader : HttpCommand)
      .Body;
}

TAnswer TVOVizodBase::SendFile(const TAddress& Address, const TCoreCloudHeaders& Headers, const std::string& FileName,
                               THTTPCommand HttpCommand, const TMultipart& Parts) {
  Log("HTTPS PUT: " + Address.Text());
  const auto file = OpenUpload(FileName);
  if (!file) return {};
  if (Parts.HoldsDelimiter()) {
    FLastError = heCancelled;
    return {};
  }
  return SendRegularFile(Address.Text(), FileName, *file, Headers, Parts.Text(), HttpCommand);
}

TAnswer TVOVizodBase::SendRegularFile(const std::string& url, const std::string& name, TRegularFile& file,
                                      const TCoreCloudHeaders& headers, std::string_view partData,
                                      THTTPCommand command) {
  auto answer = SendStream(url, name, file, headers, partData, command);
  TellIfShrunk(file, name);
  return answer;
}

void TVOVizodBase::TellIfShrunk(const TRegularFile& File, const std::string& Name) {
  // The client only saw its body end early.
  if (File.Shrunk()) FLastErrorDetail = "The file \"" + Name + "\" changed while it was sent";
}

bool TVOVizodBase::CanUpload(const std::string& FileName) { return OpenUpload(FileName) != nullptr; }

std::unique_ptr<TRegularFile> TVOVizodBase::OpenUpload(const std::string& FileName) {
  int error = 0;
  auto file = TRegularFile::Open(FileName, error);
  if (!file) SetLastError(error, FileErrorText("read file", FileName, error));
  return file;
}

}  // namespace kalvern
