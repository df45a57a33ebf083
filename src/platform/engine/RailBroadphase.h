#pragma once
// Bullet's dynamic-tree broadphase, with the moves of resting colliders made cheap.
//
// The world's static colliders (obstacles, the trains' faces) never pair with each other, only
// with the few proxies that travel with a body. Bullet's tree collides a moved proxy against
// both whole trees, to find pairs that the filter then throws away. Here a moved static proxy
// is checked against the travelling proxies alone, and the pairs it makes are added in the very
// order the tree walk would have added them, so the pair list, and with it the contacts and the
// solver's results, stay exactly as with the stock broadphase. A moved travelling proxy walks
// both trees as the stock one does, but looks its pairs up before asking the filter.
//
// The stock broadphase also counts every overlap it meets in a step, static ones included, and
// that count decides how much of the pair list its clean-up looks at. The count is kept exact as
// long as it could matter: once it reaches the number of pairs, the clean-up looks at the whole
// list whatever it becomes, so the counting walk stops there.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace rr {

class RailBroadphase final : public btDbvtBroadphase {
 public:
  // Whether a proxy travels with a body (and so may pair with static ones). Asked once, when the
  // proxy is made: the answer must hold for as long as the proxy lives.
  using TravelsFn = bool (*)(const btBroadphaseProxy* proxy);

  explicit RailBroadphase(TravelsFn travels);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;

  // How many proxies travel with bodies (for tests).
  int travellingCount() const { return travelling_.size(); }

 private:
  bool move(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax);
  void pairTravelling(btDbvtProxy& proxy, const btDbvtVolume& before);
  void pairWithTravelling(btDbvtProxy& proxy, const btDbvtVolume& before);
  void countOverlaps(const btDbvtNode* root, const btDbvtNode* leaf, int upTo);
  template <class Visit>
  void walkMeeting(const btDbvtNode* root, const btDbvtNode* leaf, Visit&& visit);
  static bool walksFirst(const btDbvtNode* a, const btDbvtNode* b);

  TravelsFn travels_;
  btAlignedObjectArray<btDbvtProxy*> travelling_;
  btAlignedObjectArray<btDbvtProxy*> hits_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace rr
