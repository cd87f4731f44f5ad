# Every request hands libcurl a callback that works on OpenSSL's context. libcurl on GnuTLS or NSS refuses it, so that
# every request would fail, and libcurl on another library would pass that callback a context of its own kind.
# So the build stops here unless the libcurl found does its TLS with OpenSSL. It asks libcurl itself, once for each
# library file.
get_target_property(curl_library CURL::libcurl LOCATION)
if(NOT KALVERN_CURL_ON_OPENSSL STREQUAL curl_library)
  try_run(runs compiles SOURCE_FROM_CONTENT tls.cpp [[
    #include <curl/curl.h>
    #include <cstdio>
    int main() {
      const char* tls = curl_version_info(CURLVERSION_NOW)->ssl_version;
      std::puts(tls ? tls : "no TLS");
    }
  ]] LINK_LIBRARIES CURL::libcurl NO_CACHE COMPILE_OUTPUT_VARIABLE compiled RUN_OUTPUT_VARIABLE tls)
  string(STRIP "${tls}" tls)
  if(NOT compiles OR NOT runs EQUAL 0)
    message(FATAL_ERROR "Cannot ask ${curl_library} for its TLS library:\n${compiled}${tls}")
  elseif(NOT tls MATCHES "^OpenSSL/")
    message(FATAL_ERROR "Kalvern needs a libcurl that does its TLS with OpenSSL, and ${curl_library} uses ${tls}. "
                        "On Debian and Ubuntu, install libcurl4-openssl-dev.")
  endif()
  set(KALVERN_CURL_ON_OPENSSL ${curl_library} CACHE INTERNAL "The libcurl that was found to do its TLS with OpenSSL")
endif()
