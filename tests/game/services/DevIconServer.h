#pragma once
// The development icon server (tools/icon_server.py) run by a test: on 127.0.0.1, on a free port, in the
// answering mode the test asks for, stopped when it goes out of scope. stats() reads what it was asked.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace servicestest {

class DevIconServer {
 public:
  /// `apps`: a records file of tests/data/game/services (empty: the server's own apps).
  explicit DevIconServer(const std::string& mode = "ok", const std::string& apps = "") {
    const std::string data = KITCHEN_TEST_DATA;
    portFile_ = std::filesystem::temp_directory_path() /
                ("icon_server_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++) + ".port");
    std::filesystem::remove(portFile_);
    std::vector<std::string> args{"python3",     data + "/../../tools/icon_server.py",
                                  "--port",      "0",
                                  "--port-file", portFile_.string(),
                                  "--mode",      mode,
                                  "--delay",     "30"};
    if (!apps.empty()) {
      args.push_back("--apps");
      args.push_back(data + "/game/services/" + apps);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    for (int i = 0; i < 500 && pid_ && port_ == 0; ++i) {
      std::ifstream in(portFile_);
      if (!(in >> port_)) port_ = 0;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ~DevIconServer() {
    if (pid_) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove(portFile_);
  }
  DevIconServer(const DevIconServer&) = delete;
  DevIconServer& operator=(const DevIconServer&) = delete;

  [[nodiscard]] bool running() const { return port_ != 0; }
  [[nodiscard]] std::string url(const std::string& path = "/list.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  /// {"list": n, "pictures": {path: n}, "hits": {id: n}}; null when the server does not answer.
  [[nodiscard]] nlohmann::json stats() const { return nlohmann::json::parse(get("/stats"), nullptr, false); }
  void setMode(const std::string& mode) const { (void)get("/mode?set=" + mode); }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  static size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  }
  // A plain blocking request: the test's own question to the server, not the game's.
  [[nodiscard]] std::string get(const std::string& path) const {
    std::string body;
    CURL* c = curl_easy_init();
    if (!c) return body;
    const std::string address = url(path);
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1");
    curl_easy_perform(c);
    curl_easy_cleanup(c);
    return body;
  }

  std::filesystem::path portFile_;
  pid_t pid_ = 0;
  int port_ = 0;
};

}  // namespace servicestest
