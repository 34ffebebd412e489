/*
 * Answers the board's HTTP requests on a bounded pool of threads. Judge sees a request before the
 * routes do, and either lets it through or answers it with a notice or a redirect. The routes
 * render the feed's current snapshot, except for a lot's report, which the callback makes at that
 * request. A live page keeps its thread while it is open, waiting in the feed between events,
 * which is why such pages are counted. Bind must succeed before Serve, which blocks until Stop is
 * called from another thread.
 */
#include "board/board_server.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "board/board_api.h"
#include "board/board_page.h"

namespace px3::board {
namespace {

// The page and its updates may run only the board's own script and style.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// A lot's report holds its style and its charts inline, and no script.
constexpr const char* kReportPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kJson = "application/json; charset=utf-8";

// A thread pool whose queue of accepted connections is bounded: when it is
// full the thread that accepts waits, and new connections stay in the
// system's listening queue, or are refused by it.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(std::size_t threads, std::size_t waiting) : waiting_(waiting) {
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  }
  // With kWaitingConnections jobs queued, the caller blocks here until a worker takes one. ending_
  // also ends the wait, so that a shutdown does not leave it waiting for room.
  void enqueue(std::function<void()> job) override {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return jobs_.size() < waiting_ || ending_; });
    jobs_.push_back(std::move(job));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      // The flag changes under the mutex: otherwise a worker that has just read it as false, but
      // does not sleep yet, could miss the notification, and its join would never return.
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    ready_.notify_all();
    room_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void Work() {
    while (true) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !jobs_.empty() || ending_; });
        // Only an empty queue ends a worker, so jobs already queued at shutdown are still run
        // before the joins return.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // The lock is released by now: a live page's job lasts as long as the page, and the other
      // workers need the queue meanwhile.
      room_.notify_one();
      job();
    }
  }

  const std::size_t waiting_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable room_;
  std::deque<std::function<void()>> jobs_;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

// One of the kWatchers places of a live page, given back when its
// response is gone.
class WatcherPlace {
 public:
  static std::shared_ptr<WatcherPlace> Take(std::atomic<std::size_t>& count) {
    // Counting before comparing keeps two pages that ask at once from both taking the last place.
    // With 8 places held, a ninth request makes 9, is over the limit and puts the count back to 8.
    if (++count > kWatchers) {
      --count;
      return nullptr;
    }
    // The constructor is private, out of make_shared's reach, so that a place is only had through
    // the count above.
    return std::shared_ptr<WatcherPlace>(new WatcherPlace(count));
  }
  ~WatcherPlace() { --count_; }
  WatcherPlace(const WatcherPlace&) = delete;
  WatcherPlace& operator=(const WatcherPlace&) = delete;

 private:
  explicit WatcherPlace(std::atomic<std::size_t>& count) : count_(count) {}
  std::atomic<std::size_t>& count_;
};

// Whether `path` is made only of what the board's own paths use, so that
// it can go back into a header.
bool OwnPath(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  for (char c : path)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
          c == '.' || c == '_' || c == '-'))
      return false;
  return true;
}

// An event of the live updates: the body, one "data:" line a line.
std::string BodyEvent(const std::string& body) {
  // retry is in milliseconds: a browser that loses the stream reconnects after 3 seconds.
  std::string event = "retry: 3000\nevent: etat\n";
  std::size_t start = 0;
  // The bound is <= so that an empty body still gives one data line, and a body ending in a line
  // feed a last empty one. A body of two lines, a and b, gives "data: a" and "data: b", then the
  // blank line on which the browser delivers the event.
  while (start <= body.size()) {
    const std::size_t end = body.find('\n', start);
    const std::size_t stop = end == std::string::npos ? body.size() : end;
    event += "data: " + body.substr(start, stop - start) + "\n";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return event + "\n";
}

// httplib's server, which can also be stopped before it has begun to
// listen (a stop signal that comes early).
class Http : public httplib::Server {
 public:
  // stop() closes the socket of a server that is running; before that, the bound socket is still
  // in svr_sock_ and is closed here. The exchange takes it out in one step, so that it is not
  // closed twice.
  void Close() {
    stop();
    const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
    }
  }
};

// How long a live page waits for a change before a comment keeps its
// connection open.
constexpr std::chrono::seconds kKeepAlive{15};

}  // namespace

struct BoardServer::Impl {
  Impl(BoardFeed& f, AccessRules r, LotReportPage l)
      : feed(f), rules(std::move(r)), lotReport(std::move(l)) {}
  // Held by reference: the feed must outlive the server, since handlers and live streams keep
  // reading it.
  BoardFeed& feed;
  AccessRules rules;
  LotReportPage lotReport;
  Http http;
  std::atomic<std::size_t> watchers{0};

  // Sets the headers that forbid guessing the content type, sending the address on as a referrer,
  // framing and storing. httplib's set_header adds and does not replace, so a second call on the
  // same response repeats them.
  void Secure(httplib::Response& res, const char* policy) {
    res.set_header("Content-Security-Policy", policy);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Cache-Control", "no-store");
  }

  void Page(httplib::Response& res, int status, const std::string& html,
            const char* policy = kPagePolicy) {
    Secure(res, policy);
    res.status = status;
    res.set_content(html, kHtml);
  }

  void Json(httplib::Response& res, int status, const std::string& json) {
    Secure(res, kPagePolicy);
    res.status = status;
    res.set_content(json, kJson);
  }

  // Runs before routing: Unhandled lets httplib go on to the routes, Handled sends what was put in
  // res here, and no route runs.
  httplib::Server::HandlerResponse Judge(const httplib::Request& req, httplib::Response& res) {
    RequestFacts facts{.method = req.method,
                       .cookies = req.get_header_value("Cookie"),
                       .authorization = req.get_header_value("Authorization"),
                       .host = req.get_header_value("Host")};
    if (req.has_param(std::string(kTokenParameter)))
      facts.tokenParameter = req.get_param_value(std::string(kTokenParameter));
    switch (Decide(rules, facts)) {
      case Verdict::kServe:
        return httplib::Server::HandlerResponse::Unhandled;
      // The 303 makes the browser ask again with GET, this time with the cookie. req.path holds no
      // query, so the token is not carried along.
      case Verdict::kKeepToken:
        Secure(res, kPagePolicy);
        res.set_header("Set-Cookie", TokenCookie(rules.token));
        // The address without the token, so that it is not kept in the
        // history: a path of the board's own characters, else the page.
        res.set_redirect(OwnPath(req.path) ? req.path : "/", 303);
        break;
      case Verdict::kNeedToken:
        Page(res, 401,
             NoticePage("Jeton requis",
                        "Ce tableau demande son jeton : ouvrez l'adresse du tableau suivie de "
                        "/?jeton=… (le jeton du fichier donné à px3 board --jeton-fichier)."));
        break;
      case Verdict::kWrongMethod:
        res.set_header("Allow", "GET, HEAD");
        Page(res, 405, NoticePage("Lecture seule", "Ce tableau ne fait que répondre à GET."));
        break;
      case Verdict::kWrongHost:
        Page(res, 403,
             NoticePage("Adresse refusée",
                        "Ce tableau ne répond qu'aux adresses 127.0.0.1, localhost et [::1]."));
        break;
    }
    return httplib::Server::HandlerResponse::Handled;
  }

  void Live(httplib::Response& res) {
    // Each live page holds a worker, so with all 8 places taken 8 of the 16 threads remain for
    // other requests. The provider below captures the place, which goes back when httplib drops
    // the response, however the stream ended.
    std::shared_ptr<WatcherPlace> place = WatcherPlace::Take(watchers);
    if (!place) {
      res.set_header("Retry-After", "10");
      Page(res, 503,
           NoticePage("Trop de pages ouvertes",
                      "Le tableau suit déjà autant de pages qu'il le peut ; réessayez plus "
                      "tard."));
      return;
    }
    Secure(res, kPagePolicy);
    // Asks a proxy such as nginx not to buffer the stream, which would hold the events back.
    res.set_header("X-Accel-Buffering", "no");
    // The number of the last snapshot sent on this connection, 0 before the first. The lambda is
    // mutable because it updates its own copy from one call to the next.
    std::uint64_t seen = 0;
    res.set_chunked_content_provider(
        // Exactly this type: httplib compresses any other text, and a
        // compressed stream would wait for its end.
        "text/event-stream",
        [this, place, seen](std::size_t, httplib::DataSink& sink) mutable {
          // The whole state first: a page that comes back gets everything.
          const std::shared_ptr<const Snapshot> snapshot =
              seen == 0 ? feed.Current() : feed.WaitNewer(seen, kKeepAlive);
          // No snapshot means that the stream is over: done() ends the chunked body properly.
          if (!snapshot) {
            sink.done();
            return true;
          }
          // A number already sent means that nothing changed within kKeepAlive. Only a comment
          // line goes out then, which browsers ignore.
          const std::string text =
              snapshot->number == seen ? std::string(": garde\n\n") : BodyEvent(snapshot->body);
          seen = snapshot->number;
          // A failed write gives false, on which httplib ends the response and so frees the place.
          return sink.write(text.data(), text.size());
        });
  }

  // httplib also uses these Get handlers for HEAD. Where a handler renders feed.Current(), the
  // temporary shared_ptr keeps that snapshot alive until the text is made, even if the feed moves
  // on meanwhile.
  void Routes() {
    http.Get("/", [this](const httplib::Request&, httplib::Response& res) {
      Page(res, 200, BoardPage(feed.Current()->state));
    });
    http.Get("/tableau.css", [this](const httplib::Request&, httplib::Response& res) {
      Secure(res, kPagePolicy);
      res.set_content(std::string(BoardStyle()), "text/css; charset=utf-8");
    });
    // Browsers ask for this icon by themselves; 204 answers without a body, where a missing route
    // would give the 404 notice.
    http.Get("/favicon.ico", [this](const httplib::Request&, httplib::Response& res) {
      Secure(res, kPagePolicy);
      res.status = 204;
    });
    http.Get("/tableau.js", [this](const httplib::Request&, httplib::Response& res) {
      Secure(res, kPagePolicy);
      res.set_content(std::string(BoardScript()), "text/javascript; charset=utf-8");
    });
    http.Get("/evenements",
             [this](const httplib::Request&, httplib::Response& res) { Live(res); });
    // Only 64 lowercase hexadecimal digits match, so lotReport is never called with an id of
    // another form; other paths end as a 404.
    http.Get("/lots/([0-9a-f]{64})", [this](const httplib::Request& req, httplib::Response& res) {
      const LotPage page = lotReport(req.matches[1]);
      Page(res, page.status, page.html, page.status == 200 ? kReportPolicy : kPagePolicy);
    });
    http.Get("/api/lots", [this](const httplib::Request&, httplib::Response& res) {
      Json(res, 200, LotsJson(feed.Current()->state));
    });
    http.Get("/api/lots/([0-9a-f]{64})",
             [this](const httplib::Request& req, httplib::Response& res) {
               if (std::optional<std::string> json = LotJson(feed.Current()->state, req.matches[1]))
                 Json(res, 200, *json);
               else
                 Json(res, 404, "{\"erreur\":\"lot inconnu\"}\n");
             });
    http.Get("/api/benches", [this](const httplib::Request&, httplib::Response& res) {
      Json(res, 200, BenchesJson(feed.Current()->state));
    });
    http.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
      Secure(res, kPagePolicy);
      res.set_content(Metrics(feed.Current()->state), "text/plain; version=0.0.4; charset=utf-8");
    });
  }
};

// The handlers capture this, which stays valid because a BoardServer can be neither copied nor
// moved.
BoardServer::BoardServer(BoardFeed& feed, AccessRules rules, LotReportPage lotReport)
    : impl_(std::make_unique<Impl>(feed, std::move(rules), std::move(lotReport))) {
  httplib::Server& http = impl_->http;
  // httplib calls this when it begins to listen, and deletes the pool itself: no worker exists
  // before Serve.
  http.new_task_queue = [] { return new BoundedPool(kServerThreads, kWaitingConnections); };
  // A connection gives its worker back after 20 requests or 5 idle seconds, and a read or write
  // that stalls for 5 seconds fails.
  http.set_keep_alive_max_count(20);
  http.set_keep_alive_timeout(5);
  http.set_read_timeout(5);
  http.set_write_timeout(5);
  http.set_payload_max_length(16 * 1024);
  http.set_pre_routing_handler(
      [this](const httplib::Request& req, httplib::Response& res) { return impl_->Judge(req, res); });
  http.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
    // httplib comes here for any status from 400 up, also for the notices and JSON made above.
    // Those have a body and are kept; only an empty refusal gets a notice.
    if (!res.body.empty()) return;
    if (res.status == 404)
      impl_->Page(res, 404, NoticePage("Page inconnue", "Le tableau n'a pas cette page."));
    else
      impl_->Page(res, res.status, NoticePage("Requête refusée", "Le tableau ne peut y répondre."));
  });
  // A handler that throws still gives a page; the exception's own text is not shown in it.
  http.set_exception_handler(
      [this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        impl_->Page(res, 500, NoticePage("Erreur du tableau", "Cette page n'a pu être faite."));
      });
  impl_->Routes();
}

BoardServer::~BoardServer() = default;

// Kept apart from Serve so that the caller can report a taken address before it starts a serving
// thread.
std::string BoardServer::Bind(const ListenAddress& address) {
  if (!impl_->http.bind_to_port(address.host, address.port))
    return "adresse d'écoute indisponible : " + address.host + ":" +
           std::to_string(address.port) + " (prise par un autre programme, ou pas à cette machine)";
  return {};
}

void BoardServer::Serve() { impl_->http.listen_after_bind(); }

void BoardServer::Stop() { impl_->http.Close(); }

}  // namespace px3::board
