#pragma once
// Awaiting a web reply in a routine:
//
//   HttpResponse reply = co_await FetchReply(HttpRequest::Get(url));
//
// The request is sent when the awaitable is made; the routine goes on in the frame whose start
// delivered the reply. A routine that ends while waiting (its component was destroyed) cancels the
// request, so no reply ever reaches a dead component.
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/http/HttpClient.h"

namespace rr {

class HttpReplyAwaiter {
 public:
  explicit HttpReplyAwaiter(HttpRequest request);
  ~HttpReplyAwaiter();
  HttpReplyAwaiter(HttpReplyAwaiter&&) noexcept = default;
  HttpReplyAwaiter& operator=(HttpReplyAwaiter&&) = delete;
  HttpReplyAwaiter(const HttpReplyAwaiter&) = delete;

  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(Routine::Handle h) noexcept;
  HttpResponse await_resume() noexcept { return std::move(state_->response); }

 private:
  struct State {
    bool done = false;
    HttpResponse response;
    HttpRequestId id = 0;
    HttpClient* client = nullptr;
  };
  static bool Poll(void* state) { return static_cast<State*>(state)->done; }
  std::shared_ptr<State> state_;
};

inline HttpReplyAwaiter FetchReply(HttpRequest request) { return HttpReplyAwaiter(std::move(request)); }

}  // namespace rr
