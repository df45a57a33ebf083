#include "content/SelectedCharacterPicture.h"

#include "content/Thumbnails.h"
#include "data/managerdata.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace content {

void SelectedCharacterPicture::OnEnable() {
  const game::managerdata* data = game::managerdata::manager;
  auto* image = GetComponent<rr::ui::Image>();
  if (!data || !image) return;
  // Pictures are kept top row first; the quad's uv runs from its bottom edge.
  image->setTexture(Thumbnails::Of(data->Getnowcharacter()), rr::Vec2(0, 1), rr::Vec2(1, 0));
}

}  // namespace content
