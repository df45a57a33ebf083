/*
 * Swaps the main menu and the shop view by toggling their objects and switching one camera between
 * a flat and a perspective lens. backcameratobehigh finds that camera and gotothemain reuses it,
 * so the view has to open before it closes.
 */
#include "ui/Showandhide.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "runner/Playermuving.h"

namespace game {

namespace {

void show(const rr::Ref<rr::GameObject>& o, bool visible) {
  if (rr::GameObject* g = o.get()) g->SetActive(visible);
}

rr::Camera* lens(const rr::Ref<rr::GameObject>& cam) {
  rr::GameObject* g = cam.get();
  return g ? g->GetComponent<rr::Camera>() : nullptr;
}

}  // namespace

void Showandhide::backcameratobehigh() {
  show(MEnubuy, true);
  show(thismenu, false);
  if (Playermuving* runner = Playermuving::player) runner->OpenMenu3D();
  show(map, false);
  const auto& children = transform().children();
  // With fewer than three children there is no camera, and the lens changes are skipped.
  cam = children.size() >= 3 ? &children[2]->gameObject() : nullptr;
  if (auto* own = GetComponent<rr::Animator>()) own->setEnabled(false);
  if (rr::Camera* c = lens(cam)) {
    c->orthographic = true;
    c->farClipPlane = kShopFarClip;
  }
}

void Showandhide::gotothemain() {
  show(thismenu, true);
  if (Playermuving* runner = Playermuving::player) runner->loadinganimation();
  show(MEnubuy, false);
  show(map, true);
  if (rr::Camera* c = lens(cam)) {
    c->orthographic = false;
    c->farClipPlane = kMenuFarClip;
  }
  // The climb ends at this object itself when it has no parent.
  rr::Transform* root = &transform();
  while (root->parent()) root = root->parent();
  if (auto* rootAnimator = root->gameObject().GetComponent<rr::Animator>()) rootAnimator->setEnabled(true);
}

}  // namespace game
