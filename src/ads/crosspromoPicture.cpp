/*
 * Downloads and decodes a picture, registers it as a texture and puts it on an image, keeping the
 * texture's id so that it can be removed later.
 */
#include "ads/crosspromoPicture.h"

#include "platform/engine/Log.h"
#include "platform/engine/TextureRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/http/HttpAwait.h"
#include "platform/social/PictureDecoder.h"

namespace game {

crosspromoPicture::~crosspromoPicture() {
  if (texture_ >= 0) rr::TextureRegistry::Remove(texture_);
}

rr::Routine crosspromoPicture::Fetch(std::string url, rr::Ref<rr::ui::Image> image) {
  // Counted before the empty check, so an empty address also cancels a download still under way.
  const uint64_t mine = ++downloads_;
  if (url.empty()) co_return;
  rr::HttpResponse reply = co_await rr::FetchReply(rr::HttpRequest::Get(url, rr::HttpRequest::Kind::Image));
  if (mine != downloads_) co_return;  // a newer download owns the image now
  std::string why;
  std::optional<rr::Texture> picture = rr::PictureDecoder::Decode(reply.body, why);
  if (!picture) {
    rr::Log::Warning("cross-promotion: picture not shown (" + (reply.error.empty() ? why : reply.error) + ")");
    co_return;
  }
  // Tested before the texture is registered, so none is left without a holder.
  if (!image) co_return;
  // The whole picture is shown; the image stretches it over its rect.
  const int id = rr::TextureRegistry::Add(std::move(*picture));
  image->setTexture(id);
  // Removed only once the image has its new texture.
  if (texture_ >= 0) rr::TextureRegistry::Remove(texture_);
  texture_ = id;
}

}  // namespace game
