#include "ads/crosspromoPicture.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// The addresses being downloaded now: a second view (or a rotation come round) that wants one of
// them waits for that download instead of asking again.
std::vector<std::string>& downloading() {
  static std::vector<std::string> urls;
  return urls;
}

// Marks `url` as downloading for as long as it lives (a routine ended early included).
struct Downloading {
  explicit Downloading(std::string u) : url(std::move(u)) { downloading().push_back(url); }
  ~Downloading() {
    auto& all = downloading();
    if (auto it = std::find(all.begin(), all.end(), url); it != all.end()) all.erase(it);
  }
  Downloading(const Downloading&) = delete;
  Downloading& operator=(const Downloading&) = delete;
  std::string url;
};

bool beingDownloaded(const std::string& url) {
  const auto& all = downloading();
  return std::find(all.begin(), all.end(), url) != all.end();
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
  while (!cached(url) && beingDownloaded(url)) co_await rr::NextFrame();
  if (mine != downloads_) co_return;
  std::shared_ptr<const rr::Texture> picture = cached(url);
  if (!picture) {
    const Downloading marked(url);
    // A reply that comes after a newer download began (a slow network, a rotation meanwhile) is still
    // decoded and kept, for when its app comes round again; only the newest one is shown.
    rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(url, rr::HttpRequest::Kind::Image));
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
    if (!decoded->texture) {
      rr::Log::Warning("cross-promotion: picture not shown (" + decoded->why + ")");
      co_return;
    }
    if (!cached(url)) keep(url, std::move(*decoded->texture));
    if (mine != downloads_) co_return;  // a newer download owns the image now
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
