// HttpClient in the browser: the requests go out through the browser's own fetch (emscripten_fetch on
// XMLHttpRequest), which runs beside the page's event loop. Its callbacks come between frames and only
// note what finished; poll() delivers, as the libcurl client does, with the same limits (the whole
// transfer's time-out, the largest body), the same errors and the same picture decoding. Nothing here ever
// waits.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "engine/platform/Device.h"
#include "engine/platform/DownloadLimits.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/DownloadedPicture.h"

namespace engine {
namespace {

constexpr const char* kMoment = "HTTP completion";
constexpr const char* kOffline = "offline";
// The browser's own time-out only backs up the client's deadline, which poll() enforces.
constexpr double kBrowserTimeoutSlackMs = 1000;

/// Which request a browser callback belongs to. The callbacks carry a token rather than a pointer: a
/// request that was dropped (or a client that is gone) finds no entry, and the callback does nothing.
struct FetchOwner {
  HttpClient* client;
  HttpClient::RequestId id;
};
std::map<std::uintptr_t, FetchOwner>& fetchOwners() {
  static std::map<std::uintptr_t, FetchOwner> owners;
  return owners;
}
std::uintptr_t nextToken = 1;

std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// The Content-Type line of a block of response headers ("name: value\r\n" lines).
std::string contentTypeOf(const std::string& headers) {
  std::size_t start = 0;
  while (start < headers.size()) {
    std::size_t end = headers.find('\n', start);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(start, end - start);
    start = end + 1;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos || lower(line.substr(0, colon)) != "content-type") continue;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    return value;
  }
  return {};
}

}  // namespace

struct HttpClient::Transfer {
  enum class Kind { Text, Image, Send };
  RequestId id = 0;
  Kind kind = Kind::Text;
  std::string url;
  Ref<Object> owner;
  bool hasOwner = false;
  TextCallback onText;
  ImageCallback onImage;
  HttpOptions options;
  emscripten_fetch_t* fetch = nullptr;  // open until the transfer is finished or dropped
  double deadline = 0;                  // emscripten_get_now() milliseconds
  bool tooLarge = false, timedOut = false, cancelled = false, failedInBrowser = false, finished = false;
  int status = 0;
  std::string body, contentType;
  std::string error;  // set when it failed before going out

  std::uintptr_t token = 0;

  void close() {
    fetchOwners().erase(token);
    if (fetch) emscripten_fetch_close(fetch);
    fetch = nullptr;
  }

  /// The browser is done with it (success or error): takes what it brought and lets the fetch go.
  static void onDone(emscripten_fetch_t* f, bool success) {
    auto token = reinterpret_cast<std::uintptr_t>(f->userData);
    auto owner = fetchOwners().find(token);
    if (owner == fetchOwners().end()) return;  // dropped: cancel() closes it
    HttpClient* client = owner->second.client;
    auto it = client->transfers_.find(owner->second.id);
    fetchOwners().erase(owner);
    if (it == client->transfers_.end()) return;
    Transfer& t = *it->second;
    t.status = f->status;
    t.failedInBrowser = !success && f->status == 0;
    if (f->numBytes > t.options.maxBodyBytes) {
      t.tooLarge = true;
    } else if (t.kind != Kind::Send && f->data) {
      t.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    if (std::size_t n = emscripten_fetch_get_response_headers_length(f); n > 0) {
      std::string headers(n + 1, '\0');
      emscripten_fetch_get_response_headers(f, headers.data(), headers.size());
      headers.resize(n);
      t.contentType = contentTypeOf(headers);
    }
    t.fetch = nullptr;
    t.finished = true;
    emscripten_fetch_close(f);
    client->finished_.push_back(&t);
  }
  static void onSuccess(emscripten_fetch_t* f) { onDone(f, true); }
  static void onError(emscripten_fetch_t* f) { onDone(f, false); }
  static void onProgress(emscripten_fetch_t* f) {
    auto owner = fetchOwners().find(reinterpret_cast<std::uintptr_t>(f->userData));
    if (owner == fetchOwners().end()) return;
    auto& transfers = owner->second.client->transfers_;
    auto it = transfers.find(owner->second.id);
    if (it == transfers.end()) return;
    Transfer& t = *it->second;
    // poll() stops it: a callback does not close its own fetch in the middle of the transfer.
    if (f->totalBytes > t.options.maxBodyBytes || f->dataOffset + f->numBytes > t.options.maxBodyBytes)
      t.tooLarge = true;
  }
};

HttpClient::HttpClient(Context& engine) : engine_(engine) {}

HttpClient::~HttpClient() {
  stop_ = true;  // the desktop's network thread and libcurl handle: none here
  multi_ = nullptr;
  for (auto& [id, t] : transfers_) t->close();
  transfers_.clear();
}

bool HttpClient::isRequestableUrl(const std::string& url) {
  std::size_t sep = url.find("://");
  if (sep == std::string::npos) return false;
  std::string scheme = lower(url.substr(0, sep));
  if (scheme != "http" && scheme != "https") return false;
  std::size_t hostStart = sep + 3;
  std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  std::string authority =
      url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority.front() == '[') return authority.find(']') > 1;
  std::string host = authority.substr(0, authority.find(':'));
  if (host.empty()) return false;
  return std::none_of(host.begin(), host.end(),
                      [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\\'; });
}

HttpClient::RequestId HttpClient::getText(const std::string& url, Ref<Object> owner, TextCallback done,
                                          HttpOptions options) {
  auto t = std::make_unique<Transfer>();
  t->kind = Transfer::Kind::Text;
  t->url = url;
  t->hasOwner = owner.get() != nullptr;
  t->owner = std::move(owner);
  t->onText = std::move(done);
  t->options = options;
  return start(std::move(t));
}

HttpClient::RequestId HttpClient::getImage(const std::string& url, Ref<Object> owner, ImageCallback done,
                                           HttpOptions options) {
  auto t = std::make_unique<Transfer>();
  t->kind = Transfer::Kind::Image;
  t->url = url;
  t->hasOwner = owner.get() != nullptr;
  t->owner = std::move(owner);
  t->onImage = std::move(done);
  t->options = options;
  return start(std::move(t));
}

HttpClient::RequestId HttpClient::send(const std::string& url, HttpOptions options) {
  auto t = std::make_unique<Transfer>();
  t->kind = Transfer::Kind::Send;
  t->url = url;
  t->options = options;
  return start(std::move(t));
}

HttpClient::RequestId HttpClient::start(std::unique_ptr<Transfer> t) {
  t->id = nextId_++;
  RequestId id = t->id;
  if (engine_.trace().listening()) engine_.trace().emit({{"ev", "http"}, {"url", t->url}});
  if (!isRequestableUrl(t->url)) {
    log("http: refused \"" + t->url + "\": only http and https addresses are requested");
    t->error = "refused: only http and https addresses are requested";
    failed_.push_back(std::move(t));
    return id;
  }
  if (!engine_.system<Device>().networkReachable()) {
    t->error = kOffline;
    failed_.push_back(std::move(t));
    return id;
  }
  double timeoutMs = t->options.timeoutSeconds > 0 ? t->options.timeoutSeconds * 1000.0 : 1.0;
  t->deadline = emscripten_get_now() + timeoutMs;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs + kBrowserTimeoutSlackMs);
  Transfer* raw = t.get();
  raw->token = nextToken++;
  fetchOwners()[raw->token] = FetchOwner{this, id};
  attr.userData = reinterpret_cast<void*>(raw->token);
  attr.onsuccess = &Transfer::onSuccess;
  attr.onerror = &Transfer::onError;
  attr.onprogress = &Transfer::onProgress;
  transfers_[id] = std::move(t);
  // Should the fetch finish inside this call, its callback finds the transfer listed and notes it for
  // the next poll, like any other answer.
  emscripten_fetch_t* f = emscripten_fetch(&attr, raw->url.c_str());
  if (raw->finished) return id;
  if (!f) {
    fetchOwners().erase(raw->token);
    raw->error = "could not start the request";
    failed_.push_back(std::move(transfers_[id]));
    transfers_.erase(id);
    return id;
  }
  raw->fetch = f;
  return id;
}

void HttpClient::cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    Transfer* raw = it->second.get();
    finished_.erase(std::remove(finished_.begin(), finished_.end(), raw), finished_.end());
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    t->close();
    return;
  }
  for (auto& t : failed_)
    if (t->id == id) t->cancelled = true;
  for (Transfer* t : delivering_)
    if (t->id == id) t->cancelled = true;
}

void HttpClient::cancelAll() {
  std::vector<RequestId> ids;
  for (auto& [id, t] : transfers_) ids.push_back(id);
  for (RequestId id : ids) cancel(id);
  failed_.clear();
  for (Transfer* t : delivering_) t->cancelled = true;
}

void HttpClient::poll() {
  std::vector<std::unique_ptr<Transfer>> done = std::move(failed_);
  failed_.clear();
  // Over time or too large: stopped here, between frames, as the browser would not stop it itself.
  double now = emscripten_get_now();
  for (auto& [id, t] : transfers_) {
    if (!t->fetch) continue;
    if (t->tooLarge || now >= t->deadline) {
      t->timedOut = !t->tooLarge;
      t->finished = true;
      t->close();
      finished_.push_back(t.get());
    }
  }
  std::vector<Transfer*> finished;
  finished.swap(finished_);
  for (Transfer* raw : finished) {
    auto it = transfers_.find(raw->id);
    if (it == transfers_.end() || it->second.get() != raw) continue;
    done.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  if (done.empty()) return;
  for (auto& t : done) delivering_.push_back(t.get());
  for (auto& t : done)
    if (!t->cancelled) finish(*t);
  delivering_.clear();
}

void HttpClient::finish(Transfer& t) {
  int status = t.status;
  std::string error = t.error;
  if (error.empty()) {
    if (t.tooLarge) {
      error = "body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (t.timedOut) {
      error = "timed out after " + seconds(t.options.timeoutSeconds) + " s";
    } else if (t.failedInBrowser) {
      error = "could not connect (the browser gave no answer)";
    }
  }
  if (t.timedOut || t.failedInBrowser) status = 0;
  if (t.kind == Transfer::Kind::Send) return;
  if (t.hasOwner && !t.owner.get()) return;
  const auto* who = dynamic_cast<const Component*>(t.owner.get());
  if (t.kind == Transfer::Kind::Text) {
    if (!t.onText) return;
    HttpResponse r{t.url, status, std::move(t.body), std::move(t.contentType), std::move(error)};
    engine_.guard(who, kMoment, [&] { t.onText(r); });
    return;
  }
  if (!t.onImage) return;
  HttpImage img;
  img.url = t.url;
  img.status = status;
  img.bytes.assign(t.body.begin(), t.body.end());
  t.body.clear();
  img.contentType = std::move(t.contentType);
  img.error = std::move(error);
  // Checked before anything decodes it, as on the desktop: a few bytes can declare a picture of gigabytes.
  if (img.error.empty() && img.status >= 200 && img.status < 300) {
    std::string why;
    img.header = readPictureHeader(img.bytes, t.options.picture, why);
    if (!img.header) img.error = why;
  }
  // The page has no threads: the picture is decoded here, which the checks above bound to a small one.
  if (img.header && decoder_) {
    std::string why;
    std::optional<DecodedPicture> picture;
    engine_.guard(nullptr, "picture decoding", [&] { picture = (*decoder_)(img.bytes, *img.header, why); });
    if (picture) {
      img.sprite = makeDecodedSprite(img.url, std::make_shared<const DecodedPicture>(std::move(*picture)));
    } else {
      img.error = "not a picture: " + (why.empty() ? std::string("could not decode") : why);
      img.header.reset();
    }
  }
  engine_.guard(who, kMoment, [&] { t.onImage(img); });
}

// Threads of the desktop client that the browser's fetch does without.
void HttpClient::networkLoop() {}
void HttpClient::startThread() {}
void HttpClient::handOver(Transfer*, Transfer*) {}

}  // namespace engine
