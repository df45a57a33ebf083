#include "platform/engine/RailBroadphase.h"

#include <initializer_list>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace rr {

namespace {

// The stock broadphase's lists of proxies by the step they last moved in.
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void listRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) item->links[0]->links[1] = item->links[1];
  else list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

}  // namespace

RailBroadphase::RailBroadphase(TravelsFn travels) : travels_(travels) {}

btBroadphaseProxy* RailBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                               void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                               btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  if (travels_(proxy)) travelling_.push_back(static_cast<btDbvtProxy*>(proxy));
  return proxy;
}

void RailBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  for (int i = 0; i < travelling_.size(); ++i)
    if (travelling_[i] == proxy) {
      travelling_[i] = travelling_[travelling_.size() - 1];
      travelling_.pop_back();
      break;
    }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void RailBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher* dispatcher) {
  if (m_deferedcollide) return btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  auto& p = *static_cast<btDbvtProxy*>(proxy);
  ATTRIBUTE_ALIGNED16(btDbvtVolume) before = p.leaf->volume;
  if (!move(p, aabbMin, aabbMax)) return;
  m_needcleanup = true;
  if (travels_(&p)) pairTravelling(p, before);
  else pairWithTravelling(p, before);
}

// The stock move, step for step (the trees must come out the same, node for node). Whether the
// proxy was sorted anew, and so must be collided.
bool RailBroadphase::move(btDbvtProxy& proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
  ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool docollide = false;
  if (proxy.stage == STAGECOUNT) {  // resting: back into the tree of moving proxies
    m_sets[FIXED_SET].remove(proxy.leaf);
    proxy.leaf = m_sets[DYNAMIC_SET].insert(aabb, &proxy);
    docollide = true;
  } else {
    ++m_updates_call;
    if (Intersect(proxy.leaf->volume, aabb)) {  // moving: re-sorted once it leaves its stretched bounds
      const btVector3 delta = aabbMin - proxy.m_aabbMin;
      btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * m_prediction);
      if (delta[0] < 0) velocity[0] = -velocity[0];
      if (delta[1] < 0) velocity[1] = -velocity[1];
      if (delta[2] < 0) velocity[2] = -velocity[2];
      if (m_sets[DYNAMIC_SET].update(proxy.leaf, aabb, velocity, gDbvtMargin)) {
        ++m_updates_done;
        docollide = true;
      }
    } else {  // jumped
      m_sets[DYNAMIC_SET].update(proxy.leaf, aabb);
      ++m_updates_done;
      docollide = true;
    }
  }
  listRemove(&proxy, m_stageRoots[proxy.stage]);
  proxy.m_aabbMin = aabbMin;
  proxy.m_aabbMax = aabbMax;
  proxy.stage = m_stageCurrent;
  listAppend(&proxy, m_stageRoots[m_stageCurrent]);
  return docollide;
}

// The stock collide of a moved travelling proxy: the walk of the fixed tree, then of the moving
// tree, meeting every leaf whose bounds meet its own in the same order, and counting each. A pair
// already listed is left as it is without asking the filter (it said yes when the pair was made,
// and its answer never changes while both proxies live).
//
// A leaf that met the proxy's bounds before this move needs no look-up at all: whenever bounds
// grow or move, the stock broadphase collides them at once, so two proxies whose bounds meet are
// always paired (or refused by the filter), and the clean-up only drops pairs whose bounds part.
void RailBroadphase::pairTravelling(btDbvtProxy& proxy, const btDbvtVolume& before) {
  for (const btDbvtNode* root : {m_sets[FIXED_SET].m_root, m_sets[DYNAMIC_SET].m_root})
    walkMeeting(root, proxy.leaf, [&](const btDbvtNode* n) {
      ++m_newpairs;
      if (Intersect(n->volume, before)) return true;
      auto* other = static_cast<btBroadphaseProxy*>(n->data);
      if (!m_paircache->findPair(other, &proxy)) m_paircache->addOverlappingPair(other, &proxy);
      return true;
    });
}

// What the stock collide of a moved proxy against the fixed tree, then the moving tree, adds:
// its pairs with the travelling proxies its bounds meet, in the order of that walk.
void RailBroadphase::pairWithTravelling(btDbvtProxy& proxy, const btDbvtVolume& before) {
  const btDbvtNode* leaf = proxy.leaf;
  hits_.resize(0);
  for (int i = 0; i < travelling_.size(); ++i) {
    btDbvtProxy* other = travelling_[i];
    if (!Intersect(other->leaf->volume, leaf->volume)) continue;
    // Insertion by walk order: the fixed tree is walked first, each tree second child first.
    int at = hits_.size();
    hits_.push_back(other);
    const bool fixed = other->stage == STAGECOUNT;
    while (at > 0) {
      btDbvtProxy* before = hits_[at - 1];
      const bool beforeFixed = before->stage == STAGECOUNT;
      if (beforeFixed != fixed ? beforeFixed : walksFirst(before->leaf, other->leaf)) break;
      hits_[at] = before;
      --at;
    }
    hits_[at] = other;
  }
  const int counted = m_newpairs;
  for (int i = 0; i < hits_.size(); ++i)
    if (!Intersect(hits_[i]->leaf->volume, before) && !m_paircache->findPair(hits_[i], &proxy))
      m_paircache->addOverlappingPair(hits_[i], &proxy);
  // The walk would count every overlap it met, static or not; only while that count is below
  // the number of pairs does it change the clean-up.
  const int pairs = m_paircache->getNumOverlappingPairs();
  if (counted + hits_.size() >= pairs) {
    m_newpairs = counted + hits_.size();
    return;
  }
  countOverlaps(m_sets[FIXED_SET].m_root, leaf, pairs);
  if (m_newpairs < pairs) countOverlaps(m_sets[DYNAMIC_SET].m_root, leaf, pairs);
}

// Adds to the step's overlap count the leaves of the tree that `leaf` meets (itself aside),
// stopping once the count reaches `upTo`.
void RailBroadphase::countOverlaps(const btDbvtNode* root, const btDbvtNode* leaf, int upTo) {
  walkMeeting(root, leaf, [&](const btDbvtNode*) { return ++m_newpairs < upTo; });
}

// The stock tree walk from `root`: every leaf whose bounds meet `leaf`'s (itself aside), in the
// order Bullet meets them (second child first), handed to `visit` until it says stop.
template <class Visit>
void RailBroadphase::walkMeeting(const btDbvtNode* root, const btDbvtNode* leaf, Visit&& visit) {
  if (!root) return;
  stack_.resize(0);
  stack_.push_back(root);
  while (stack_.size() > 0) {
    const btDbvtNode* n = stack_[stack_.size() - 1];
    stack_.pop_back();
    if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
    if (n->isinternal()) {
      stack_.push_back(n->childs[0]);
      stack_.push_back(n->childs[1]);
    } else if (!visit(n)) {
      return;
    }
  }
}

// Whether the stock walk of a tree meets leaf `a` before leaf `b` (both in that tree): it goes
// down the second child of every node before the first.
bool RailBroadphase::walksFirst(const btDbvtNode* a, const btDbvtNode* b) {
  int da = 0, db = 0;
  for (const btDbvtNode* n = a; n->parent; n = n->parent) ++da;
  for (const btDbvtNode* n = b; n->parent; n = n->parent) ++db;
  for (; da > db; --da) a = a->parent;
  for (; db > da; --db) b = b->parent;
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  return a->parent->childs[1] == a;
}

}  // namespace rr
