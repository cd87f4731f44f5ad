#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>
#include <thread>

namespace webapp {

using httplib::Request, httplib::Response;

/// A web server on loopback that works on threads of its own.
class TServer : public httplib::Server {
 public:
  /// Port 0 picks a free one. Throws when the port is taken.
  explicit TServer(std::uint16_t Port);
  ~TServer() override { Stop(); }

  int Port() const { return FPort; }
  /// Add the handlers before Start, and keep what they use until Stop has returned.
  void Start();
  void Stop();

 private:
  int FPort;
  std::thread FListener;
};

/// A field of the query or of a form of either encoding; empty when there is none.
std::string Field(const Request& request, const std::string& name);

}  // namespace webapp
