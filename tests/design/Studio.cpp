// The program of the IDE that the design tests stand for. It is linked with neither library: it makes the runtime
// library's classes available to what it loads next, as an IDE's framework is, and then loads its designer, which
// holds the tests.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  void* host = nullptr;
  if (dlopen(LIBRARY_FILE, RTLD_NOW | RTLD_GLOBAL)) host = dlopen(HOST_FILE, RTLD_NOW | RTLD_LOCAL);
  auto* run = host ? reinterpret_cast<int (*)(int, char**)>(dlsym(host, "RunDesignTests")) : nullptr;
  if (!run) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  return run(argc, argv);
}
