/*
 * Runs HTTP requests on a network thread and hands their answers to callbacks from poll(). A
 * request becomes a Transfer that start() gives to networkLoop(), which reports it in finished_;
 * poll() then concludes it and calls back, with pictures first making a detour through
 * decodeLoop(). The lists that cross threads and stop_ are guarded by mutex_. The maps of live
 * transfers, failed_ and delivering_ are used without it, so requests, cancels and poll() must
 * come from one thread.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Trace.h"
#include "engine/platform/Device.h"

namespace engine {
namespace {

constexpr const char* kMoment = "HTTP completion";
constexpr const char* kOffline = "offline";
constexpr const char* kUserAgent = "little-kitchen";
constexpr long kMaxRedirects = 5;
constexpr int kLowestStatus = 100, kHighestStatus = 999;  // three digits
// A proxy from the environment cannot reach this machine's own servers.
constexpr const char* kNoProxy = "127.0.0.1,localhost,::1";

CURLM* asMulti(void* p) {
  return static_cast<CURLM*>(p);
}

std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

}  // namespace

// One request from start to callback. A unique_ptr on the calling side owns it, while curl and the
// network thread hold its plain address, so it may change containers but must not be freed while
// its handle is still in use there.
struct HttpClient::Transfer {
  enum class Kind { Text, Image, Send };
  RequestId id = 0;
  Kind kind = Kind::Text;
  std::string url;
  Ref<Object> owner;
  bool hasOwner = false;  // an owner was given: its being gone drops the callback
  TextCallback onText;
  ImageCallback onImage;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  std::size_t received = 0;  // bytes of body, kept or not
  bool tooLarge = false;
  bool cancelled = false;
  CURLcode result = CURLE_OK;
  std::string error;  // set when it failed before going out, or by conclude()
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Read from the handle once the transfer is over (conclude).
  int status = 0;
  std::string contentType;
  HttpImage image;        // a picture's answer, built before it goes to the decoder
  TimePoint holdUntil{};  // headless: how long poll() waits for it

  // curl's write callback, run on the network thread. The limit is tested before anything is
  // appended, so body never exceeds maxBodyBytes: with a limit of 100 and 90 received, a piece of
  // 20 aborts the transfer. A Send request is counted too, though its bytes are dropped.
  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->received + n > t->options.maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // anything but n aborts the transfer
    }
    t->received += n;
    if (t->kind != Kind::Send) t->body.append(data, n);
    return n;
  }
};

HttpClient::HttpClient(Context& engine) : engine_(engine) {
  static std::once_flag once;
  // curl's global setup is meant to run once per process, however many clients are made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

// Both threads are stopped and joined before any handle is released, since the network thread may
// be inside curl with them. No callbacks are made for requests still open.
HttpClient::~HttpClient() {
  {
    // Setting stop_ under the mutex keeps decodeLoop() from missing it between testing its
    // condition and going to sleep.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (multi_) curl_multi_wakeup(asMulti(multi_));
  if (network_.joinable()) network_.join();
  if (decoding_thread_.joinable()) decoding_thread_.join();
  // The network thread is gone: every handle can be let go of here.
  for (auto& [id, t] : transfers_) {
    curl_multi_remove_handle(asMulti(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  for (auto& t : retired_) {
    curl_multi_remove_handle(asMulti(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  transfers_.clear();
  retired_.clear();
  if (multi_) curl_multi_cleanup(asMulti(multi_));
}

// The thread starts with the first request that gets this far and then serves all later ones.
// std::thread throws std::system_error when it cannot start, which start() catches.
void HttpClient::startThread() {
  if (network_.joinable()) return;
  network_ = std::thread([this] { networkLoop(); });
}

// Adding and removing handles is left to the network thread, because a curl multi handle must not
// be used by two threads at once. curl_multi_wakeup is the exception made for other threads, and
// it ends the wait in networkLoop() early.
void HttpClient::handOver(Transfer* add, Transfer* remove) {
  {
    std::lock_guard lock(mutex_);
    if (add) toAdd_.push_back(add);
    if (remove) toRemove_.push_back(remove);
  }
  curl_multi_wakeup(asMulti(multi_));
}

void HttpClient::networkLoop() {
  constexpr int kIdleWaitMs = 1000;  // a wake-up comes with every hand-over; this only bounds the wait
  CURLM* multi = asMulti(multi_);
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      for (Transfer* t : toAdd_)
        if (curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
          // A handle that could not be added will never produce a completion message, so it is
          // reported as finished here. Otherwise its callback would never come.
          t->result = CURLE_FAILED_INIT;
          finished_.push_back(t);
          changed_.notify_all();
        }
      toAdd_.clear();
      for (Transfer* t : toRemove_) {
        curl_multi_remove_handle(multi, t->easy);
        // Tells poll() that this thread has let go of the handle, so the retired transfer can be
        // freed.
        removed_.push_back(t);
      }
      toRemove_.clear();
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // The result is copied first because msg is no longer valid once the handle is removed. It
      // is also written before the push under the mutex, which makes it visible to the thread that
      // runs poll().
      raw->result = msg->data.result;
      curl_multi_remove_handle(multi, raw->easy);
      {
        std::lock_guard lock(mutex_);
        finished_.push_back(raw);
      }
      changed_.notify_all();
    }
    curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
  }
}

// Holds the mutex except while decoding, so new jobs can be queued and other results collected
// during a slow picture. Jobs still queued when stop_ is set are dropped.
void HttpClient::decodeLoop() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    DecodeJob job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Decoded out{.id = job.id};
    // An exception leaving a thread's function would end the program, so whatever the decoder
    // throws becomes a failed result.
    try {
      out.picture = (*job.decoder)(*job.bytes, job.header, out.error);
    } catch (const std::exception& ex) {
      out.picture.reset();
      out.error = ex.what();
    } catch (...) {
      out.picture.reset();
    }
    if (out.picture) {
      const DecodedPicture& p = *out.picture;
      // The size limits were checked against the header, so the decoder must deliver exactly that
      // size, at four bytes a pixel: 2x3 needs 24 bytes. The casts make the multiplication run in
      // size_t instead of int.
      const bool fits =
          p.width == job.header.width && p.height == job.header.height &&
          p.rgba.size() == static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
      if (!fits) {
        out.picture.reset();
        out.error = "it decoded to another size than its header says";
      }
    }
    // Covers a decoder that returned nothing without a reason, and an exception not derived from
    // std::exception.
    if (!out.picture && out.error.empty()) out.error = "could not decode";
    lock.lock();
    decoded_.push_back(std::move(out));
    changed_.notify_all();
  }
}

// Uses curl's own parser, so the check reads the address as the transfer will. With no flags set,
// a missing scheme is not guessed: "example.com/a" is refused.
bool HttpClient::isRequestableUrl(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string s = scheme;
      ok = (s == "http" || s == "https") && host[0] != '\0';
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return ok;
}

HttpClient::RequestId HttpClient::getText(const std::string& url, Ref<Object> owner, TextCallback done,
                                          HttpOptions options) {
  auto t = std::make_unique<Transfer>();
  t->kind = Transfer::Kind::Text;
  t->url = url;
  // Noted while the owner is alive, because later an empty Ref could mean either that none was
  // given or that it has gone. Only the second drops the callback.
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

// Returns an id on every path. A request that cannot go out is put in failed_ with its error, so
// the caller hears of it from a later poll() and never from inside this call.
HttpClient::RequestId HttpClient::start(std::unique_ptr<Transfer> t) {
  t->id = nextId_++;
  if (hold_ > 0)
    t->holdUntil =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(hold_));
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

  CURL* e = curl_easy_init();
  if (!e || !multi_) {
    if (e) curl_easy_cleanup(e);
    t->error = "could not start the request";
    failed_.push_back(std::move(t));
    return id;
  }
  long timeoutMs = t->options.timeoutSeconds > 0 ? static_cast<long>(t->options.timeoutSeconds * 1000) : 1;
  curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
  // curl gets the Transfer's address here and for its body and error text. Moving the unique_ptr
  // later does not change that address.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Keeps curl from using signals for its timeouts, which are not suited to a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // isRequestableUrl() sees only the first address, so redirects need the same restriction here.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Refuses a body whose announced length is over the limit before it is read. onData() covers
  // answers that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->options.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(e, CURLOPT_NOPROXY, kNoProxy);
  t->easy = e;
  try {
    startThread();
  } catch (const std::system_error&) {
    curl_easy_cleanup(e);
    t->easy = nullptr;
    t->error = "could not start the request";
    failed_.push_back(std::move(t));
    return id;
  }
  Transfer* raw = t.get();
  // Stored before the hand-over, so the transfer has its owner by the time the network thread can
  // report it.
  transfers_[id] = std::move(t);
  handOver(raw, nullptr);
  return id;
}

// Looks wherever a request can be: in transfer, with the decoder, failed early, or in the batch
// being delivered. An unknown or already delivered id changes nothing.
void HttpClient::cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    // The network thread may be writing into it right now: it is freed once that thread let go.
    Transfer* raw = it->second.get();
    retired_.push_back(std::move(it->second));
    transfers_.erase(it);
    handOver(nullptr, raw);
    return;
  }
  // Its picture may be with the decoder: what comes back for it is dropped.
  decoding_.erase(id);
  for (auto& t : failed_)
    if (t->id == id) t->cancelled = true;
  for (Transfer* t : delivering_)
    if (t->id == id) t->cancelled = true;
}

void HttpClient::cancelAll() {
  std::vector<RequestId> ids;
  // The ids are copied first because cancel() erases from transfers_, which would break a loop
  // running over it.
  for (auto& [id, t] : transfers_) ids.push_back(id);
  for (RequestId id : ids) cancel(id);
  decoding_.clear();
  failed_.clear();
  for (Transfer* t : delivering_) t->cancelled = true;
}

// Returns once each held request has either reported back or passed its limit. With limits 2 s and
// 5 s away and no answers, it wakes at 2 s, leaves that request out and waits on for the other.
// Waking for another reason only recomputes the list.
void HttpClient::waitForHeld() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The held requests not finished yet; the wait ends at the earliest of their limits, or sooner.
    std::vector<RequestId> ready;
    for (Transfer* t : finished_) ready.push_back(t->id);
    for (const Decoded& d : decoded_) ready.push_back(d.id);
    const auto now = std::chrono::steady_clock::now();
    std::optional<TimePoint> until;
    auto consider = [&](RequestId id, const Transfer& t) {
      if (t.holdUntil <= now || std::find(ready.begin(), ready.end(), id) != ready.end()) return;
      if (!until || t.holdUntil < *until) until = t.holdUntil;
    };
    for (auto& [id, t] : transfers_) consider(id, *t);
    for (auto& [id, t] : decoding_) consider(id, *t);
    if (!until) return;
    changed_.wait_until(lock, *until);
  }
}

// Delivers what is ready, and waits for requests only when hold_ is set. A picture usually takes
// two rounds: one concludes its download and queues the decoding, a later one finds the result in
// decoded_ and calls back.
void HttpClient::poll() {
  if (hold_ > 0) waitForHeld();
  // Requests made by the callbacks below wait for the next poll, so a request that is retried at once
  // on failure cannot spin inside one frame.
  std::vector<std::unique_ptr<Transfer>> done = std::move(failed_);
  failed_.clear();

  std::vector<Transfer*> finished, removed;
  std::vector<Decoded> decoded;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
    removed.swap(removed_);
    decoded.swap(decoded_);
  }
  for (Transfer* raw : removed) {
    auto it = std::find_if(retired_.begin(), retired_.end(), [raw](auto& t) { return t.get() == raw; });
    if (it == retired_.end()) continue;
    curl_easy_cleanup((*it)->easy);
    retired_.erase(it);
  }
  std::vector<std::unique_ptr<Transfer>> ready;
  for (Decoded& d : decoded) {
    auto it = decoding_.find(d.id);
    if (it == decoding_.end()) continue;  // cancelled meanwhile
    HttpImage& img = it->second->image;
    if (d.picture) {
      img.sprite = makeDecodedSprite(img.url, std::make_shared<const DecodedPicture>(std::move(*d.picture)));
    } else {
      img.error = "not a picture: " + d.error;
      img.header.reset();
    }
    ready.push_back(std::move(it->second));
    decoding_.erase(it);
  }
  for (Transfer* raw : finished) {
    auto it = transfers_.find(raw->id);
    if (it == transfers_.end() || it->second.get() != raw) continue;  // cancelled meanwhile: retired
    done.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  for (auto& t : done) {
    conclude(*t);
    // On true the transfer has moved into decoding_ and t is empty; on false it is still here and
    // is delivered in this round.
    if (!startDecoding(t)) ready.push_back(std::move(t));
  }
  if (ready.empty()) return;

  // The whole batch is listed before the first callback runs, so a callback can cancel a request
  // that comes after it: cancel() sets the flag and the loop below skips it.
  for (auto& t : ready) delivering_.push_back(t.get());
  for (auto& t : ready)
    if (!t->cancelled) finish(*t);
  delivering_.clear();
}

// Turns curl's result into status, content type and error, then releases the handle. Transfers
// from failed_ have no handle and keep the error they came with. A 404 is not an error here: it is
// handed on with its status and body.
void HttpClient::conclude(Transfer& t) {
  if (t.easy) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    t.status = static_cast<int>(code);
    char* type = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) t.contentType = type;
    // Tested first because an abort by onData() reaches curl as a write error, which would hide
    // the real reason.
    if (t.tooLarge || t.result == CURLE_FILESIZE_EXCEEDED) {
      t.error = "body larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (t.result == CURLE_OPERATION_TIMEDOUT) {
      t.error = "timed out after " + seconds(t.options.timeoutSeconds) + " s";
    } else if (t.result != CURLE_OK) {
      t.error = curl_easy_strerror(t.result);
      if (t.errorBuffer[0]) t.error += std::string(": ") + t.errorBuffer;
    } else if (t.status < kLowestStatus || t.status > kHighestStatus) {
      // A status line the transfer let through but that says nothing a caller could read.
      t.error = "no HTTP status in the answer (" + std::to_string(t.status) + ")";
      t.status = 0;
    }
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }
  // What came of a failed transfer (cut off, over the limit) is never handed on as if it were the body.
  if (!t.error.empty()) t.body.clear();
  if (t.kind != Transfer::Kind::Image) return;
  HttpImage& img = t.image;
  img.url = t.url;
  img.status = t.status;
  img.bytes.assign(t.body.begin(), t.body.end());
  t.body.clear();
  t.body.shrink_to_fit();
  img.contentType = t.contentType;
  img.error = t.error;
  // Checked before anything decodes it: a few bytes can declare a picture of gigabytes.
  if (img.error.empty() && img.status >= 200 && img.status < 300) {
    std::string why;
    img.header = readPictureHeader(img.bytes, t.options.picture, why);
    if (!img.header) img.error = why;
  }
}

// Takes t over only when it returns true. A picture without an accepted header, or with no decoder
// set, stays with the caller and is delivered without a sprite.
bool HttpClient::startDecoding(std::unique_ptr<Transfer>& t) {
  if (t->kind != Transfer::Kind::Image || !t->image.header || !decoder_ || t->cancelled) return false;
  if (t->hasOwner && !t->owner.get()) return false;  // nobody to show it to
  try {
    if (!decoding_thread_.joinable()) decoding_thread_ = std::thread([this] { decodeLoop(); });
  } catch (const std::system_error&) {
    t->image.error = "not a picture: could not start decoding";
    t->image.header.reset();
    return false;
  }
  // Decoding gets a fresh limit, as the download may have used up the first one.
  if (hold_ > 0)
    t->holdUntil =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(hold_));
  {
    std::lock_guard lock(mutex_);
    // The job gets its own copy of the bytes and shares the decoder, because cancel() may free the
    // transfer while the decoding thread is still reading.
    jobs_.push_back({.id = t->id,
                     .decoder = decoder_,
                     .bytes = std::make_shared<const std::vector<std::uint8_t>>(t->image.bytes),
                     .header = *t->image.header});
  }
  changed_.notify_all();
  const RequestId id = t->id;
  // Filing it after the job is queued is fine: even if decoding ends at once, the result waits in
  // decoded_ until poll() looks for it on this same thread.
  decoding_[id] = std::move(t);
  return true;
}

// The owner is looked up again here, since it may have gone while the request was under way or
// during an earlier callback of the same batch. An owner that is not a Component leaves who null.
void HttpClient::finish(Transfer& t) {
  if (t.kind == Transfer::Kind::Send) return;
  if (t.hasOwner && !t.owner.get()) return;
  const auto* who = dynamic_cast<const Component*>(t.owner.get());

  if (t.kind == Transfer::Kind::Text) {
    if (!t.onText) return;
    HttpResponse r{t.url, t.status, std::move(t.body), std::move(t.contentType), std::move(t.error)};
    engine_.guard(who, kMoment, [&] { t.onText(r); });
    return;
  }
  if (!t.onImage) return;
  engine_.guard(who, kMoment, [&] { t.onImage(t.image); });
}

}  // namespace engine
