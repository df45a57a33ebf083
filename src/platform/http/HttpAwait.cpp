#include "platform/http/HttpAwait.h"

namespace rr {

HttpReplyAwaiter::HttpReplyAwaiter(HttpRequest request) : state_(std::make_shared<State>()) {
  std::weak_ptr<State> weak = state_;
  state_->client = &HttpClient::Current();
  state_->id = state_->client->Send(std::move(request), [weak](HttpResponse&& reply) {
    if (auto s = weak.lock()) {
      s->response = std::move(reply);
      s->done = true;
    }
  });
}

HttpReplyAwaiter::~HttpReplyAwaiter() {
  // Only the client that took the request knows its id; if the program has moved to another one,
  // the reply has nowhere to go anyway (the state is gone).
  if (state_ && !state_->done && state_->client == &HttpClient::Current()) state_->client->Cancel(state_->id);
}

void HttpReplyAwaiter::await_suspend(Routine::Handle h) noexcept {
  detail::SuspendUntil(h, &HttpReplyAwaiter::Poll, state_.get());
}

}  // namespace rr
