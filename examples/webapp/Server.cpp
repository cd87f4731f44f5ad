#include "Server.h"

#include <stdexcept>

namespace webapp {

TServer::TServer(std::uint16_t Port) : FPort(Port) {
  // An open connection holds one of the pool's threads, and browsers open spare ones: have many, and keep none open.
  new_task_queue = [] { return new httplib::ThreadPool(32); };
  set_keep_alive_max_count(1);
  set_read_timeout(std::chrono::minutes(1));
  set_write_timeout(std::chrono::minutes(1));
  set_payload_max_length(64 << 20);  // an upload is held in memory
  set_tcp_nodelay(true);
  // httplib's default would let a second server share the port, and so get half of the visitors.
  set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  if (Port == 0) FPort = bind_to_any_port("127.0.0.1");
  if (Port == 0 ? FPort < 0 : !bind_to_port("127.0.0.1", Port)) {
    throw std::runtime_error("Cannot listen on port " + std::to_string(Port) + "; choose another with --port");
  }
}

void TServer::Start() {
  FListener = std::thread([this] { listen_after_bind(); });
  while (!is_running()) std::this_thread::yield();  // until then, stop() would do nothing
}

void TServer::Stop() {
  if (!FListener.joinable()) return;
  stop();
  FListener.join();
}

std::string Field(const Request& request, const std::string& name) {
  return request.has_file(name) ? request.get_file_value(name).content : request.get_param_value(name);
}

}  // namespace webapp
