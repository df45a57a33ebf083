#include "ads/crosspromoPicture.h"

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/http/HttpAwait.h"
#include "platform/social/PictureDecoder.h"

namespace game {
namespace {

// The pictures of the apps in rotation, newest last: a rotation that comes back to an app shows its
// picture again without asking the network.
struct Cached {
  std::string url;
  std::shared_ptr<const rr::Texture> picture;
};

std::deque<Cached>& cache() {
  static std::deque<Cached> pictures;
  return pictures;
}

std::shared_ptr<const rr::Texture> cached(const std::string& url) {
  for (const Cached& c : cache())
    if (c.url == url) return c.picture;
  return nullptr;
}

void keep(const std::string& url, rr::Texture picture) {
  cache().push_back({url, std::make_shared<const rr::Texture>(std::move(picture))});
  if (cache().size() > crosspromoPicture::kCachedPictures) cache().pop_front();
}

}  // namespace

crosspromoPicture::~crosspromoPicture() {
  if (texture_ >= 0) rr::TextureRegistry::Remove(texture_);
}

void crosspromoPicture::ForgetCache() { cache().clear(); }

rr::Routine crosspromoPicture::Fetch(std::string url, rr::Ref<rr::ui::Image> image) {
  const uint64_t mine = ++downloads_;
  if (url.empty()) co_return;
  std::shared_ptr<const rr::Texture> picture = cached(url);
  if (!picture) {
    rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(url, rr::HttpRequest::Kind::Image));
    if (mine != downloads_) co_return;  // a newer download owns the image now
    struct Decoded {
      bool done = false;
      std::optional<rr::Texture> texture;
      std::string why;
    };
    auto decoded = std::make_shared<Decoded>();
    if (!reply.error.empty()) {
      decoded->done = true;
      decoded->why = reply.error;
    } else {
      rr::PictureDecoder::DecodeLater(std::move(reply.body), [decoded](std::optional<rr::Texture>&& t, const std::string& why) {
        decoded->done = true;
        decoded->texture = std::move(t);
        decoded->why = why;
      });
    }
    while (!decoded->done) co_await rr::NextFrame();
    if (mine != downloads_) co_return;
    if (!decoded->texture) {
      rr::Log::Warning("cross-promotion: picture not shown (" + decoded->why + ")");
      co_return;
    }
    keep(url, std::move(*decoded->texture));
    picture = cached(url);
  }
  if (!image) co_return;
  // The whole picture is shown; the image stretches it over its rect.
  const int id = rr::TextureRegistry::Add(*picture);
  image->setTexture(id);
  if (texture_ >= 0) rr::TextureRegistry::Remove(texture_);
  texture_ = id;
}

}  // namespace game
