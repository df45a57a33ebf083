/*
 * Puts the picture of managerdata's current character on this object's own Image, and leaves the
 * Image untouched when either is missing.
 */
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
  Thumbnails::ShowOn(*image, data->Getnowcharacter());
}

}  // namespace content
