#pragma once
// libcurl's process-wide start-up, done once before the engine's first curl call. Only the
// engine's web sources include this; nothing above the engine sees curl.

#include <curl/curl.h>

#include <mutex>

namespace engine {

inline void StartCurlOnce() {
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace engine
