/*
 * Tests the pool of presized TVec objects that CreateIt hands out and FreeIt takes back. It covers
 * slot bookkeeping (index, used count, holes, compaction), the reset a returned vector gets, the
 * CachedVec and TakeVecs scope guards, rebuilding with SetVecCache, the shutdown leak check and
 * concurrent takers. All tests share one global pool, so each gives back everything it takes and
 * the next test starts with nothing used.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/detail/CacheStats.h"

namespace orb {
namespace {

// The tests hold CacheLock around every use of this reference, either through State or directly.
TObjectCache<TVec>& Pool() { return CacheOf<TVec>(); }

struct PoolState {
  int index, used, count;
};
// Reads the three counters under one lock so they agree with each other. Index behaves as a mark
// just past the last slot handed out, not as a count.
PoolState State() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return {Pool().Index(), Pool().Used(), Pool().Count()};
}

TEST(ObjectCache, AfterStartUpThirtyTwoFreePresizedVectors) {
  const PoolState s = State();
  EXPECT_EQ(s.count, 32);
  EXPECT_EQ(s.used, 0);
  std::lock_guard<std::mutex> lock(CacheLock());
  for (int i = 0; i < 32; ++i) {
    const auto& e = Pool().Entry(i);
    EXPECT_FALSE(e.Used);
    EXPECT_EQ(e.Obj->Length(), 0);
    EXPECT_EQ(e.Obj->Capacity(), 1024);
    EXPECT_EQ(e.Obj->CacheIndex(), i);
  }
}

// With 33 takes against 32 slots, the last vector lies outside the pool (CacheIndex -1) but still
// counts as taken. FreeIt also sets each pointer to null.
TEST(ObjectCache, ExhaustionGivesUncachedVectors) {
  std::vector<TVec*> taken(33, nullptr);
  for (TVec*& v : taken) CreateIt(v);
  EXPECT_EQ(State().used, 32);
  EXPECT_EQ(taken[32]->CacheIndex(), -1);
  EXPECT_EQ(CachedObjectsTaken().vectors, 33) << "uncached vectors count as taken";
  for (TVec*& v : taken) FreeIt(v);
  for (TVec* v : taken) EXPECT_EQ(v, nullptr);
  EXPECT_EQ(State().used, 0);
  EXPECT_EQ(CachedObjectsTaken().vectors, 0);
}

TEST(ObjectCache, HolesAndCompaction) {
  // Rebuilding gives a pool with index 0, so the slot numbers below are known.
  SetVecCache(32, 1024);  // a fresh pool: the index starts at 0
  const int start = State().index;
  ASSERT_EQ(start, 0);
  TVec *a, *b, *c;
  CreateIt(a, b, c);
  EXPECT_EQ(State().index, start + 3);
  const int slotA = a->CacheIndex();
  EXPECT_EQ(b->CacheIndex(), slotA + 1);
  FreeIt(b);
  EXPECT_EQ(State().index, start + 3) << "a hole in the middle stays";
  // c was the last slot handed out, so the mark drops by one to 2. The hole left by b at slot 1
  // stays behind it.
  FreeIt(c);
  EXPECT_EQ(State().index, start + 2);
  // Run the index to the end with holes behind it: the next take compacts.
  std::vector<TVec*> fill;
  // a plus 30 fill vectors take slots 0 and 2 to 31, leaving the hole at 1. Freeing fill[0] leaves
  // 30 used, and the take that compacts makes 31 used with index 31.
  while (State().index < 32) {
    TVec* v;
    CreateIt(v);
    fill.push_back(v);
  }
  TVec* hole = fill[0];
  FreeIt(hole);  // a free slot in the middle
  const int usedBefore = State().used;
  TVec* next;
  CreateIt(next);
  const PoolState s = State();
  EXPECT_EQ(s.used, usedBefore + 1);
  EXPECT_EQ(s.index, s.used) << "compaction packs the used entries first";
  EXPECT_EQ(a->CacheIndex(), 0) << "used entries keep their order";
  {
    std::lock_guard<std::mutex> lock(CacheLock());
    for (int i = 0; i < 32; ++i) {
      // Compaction moves objects between slots and renumbers each CacheIndex to match its new
      // slot.
      EXPECT_EQ(Pool().Entry(i).Obj->CacheIndex(), i);
      EXPECT_EQ(Pool().Entry(i).Used, i < s.used);
    }
  }
  EXPECT_NE(next->CacheIndex(), -1);
  FreeIt(next);
  for (std::size_t i = 1; i < fill.size(); ++i) FreeIt(fill[i]);
  FreeIt(a);
  EXPECT_EQ(State().used, 0);
}

TEST(ObjectCache, FreeItSkipsNullAndRefusesForeignOrTwice) {
  TVec* none = nullptr;
  FreeIt(none);
  TVec own;  // never taken from the pool
  TVec* p = &own;
  // FreeIt refuses a vector the pool never handed out and leaves the caller's pointer as it was.
  FreeIt(p);
  EXPECT_EQ(p, &own) << "refused, not destroyed";
  TVec* v;
  CreateIt(v);
  TVec* copy = v;
  FreeIt(v);
  const int used = State().used;
  FreeIt(copy);  // second give-back of the same object
  EXPECT_EQ(State().used, used);
  // Two at once: the second goes back first, so the first's slot stays the
  // last handed out until it is given back too.
  TVec *x, *y;
  CreateIt(x, y);
  const int ix = x->CacheIndex();
  // y, at ix + 1, goes back first and brings the mark to ix + 1. Then x goes back and brings it to
  // ix.
  FreeIt(x, y);
  EXPECT_EQ(State().index, ix);
}

TEST(ObjectCache, RecycledVectorIsReset) {
  TVec* v;
  CreateIt(v);
  TVec* const same = v;
  int fired = 0;
  v->SetOnSetSize([&](TVec&) { ++fired; });
  v->SetComplex(true);
  v->SetLength(5000);
  v->SetConditionCheck(false);
  v->SetCaption("temp");
  v->SetTag(42);
  v->SetAlpha({2, 3});
  v->BeginBlocks(100);  // given back inside a block loop
  fired = 0;
  FreeIt(v);
  // Clearing the handler first keeps the reset's own size change from calling the taker's code.
  EXPECT_EQ(fired, 0) << "the taker's handler is dropped before the reset";
  EXPECT_FALSE(same->Complex());
  EXPECT_EQ(same->Length(), 0);
  EXPECT_EQ(same->Capacity(), 1024);
  EXPECT_TRUE(same->ConditionCheck());
  EXPECT_EQ(same->Caption(), "");
  // The reset keeps the tag but returns every other checked property to its default. Capacity
  // shrinks back to 1024 after the length of 5000.
  EXPECT_EQ(same->Tag(), 42);
  EXPECT_EQ(same->Alpha().re, 1);
  EXPECT_EQ(same->Alpha().im, 0);
  EXPECT_EQ(same->BlockLevel(), 0);
  EXPECT_FALSE(same->IsSubRange());
  EXPECT_FALSE(same->OnSetSize());
}

TEST(ObjectCache, GuardsGiveBackOnScopeExit) {
  const int before = CachedObjectsTaken().vectors;
  try {
    CachedVec v;
    v->SetLength(3);
    auto [a, b] = TakeVecs<2>();
    a->SetLength(1);
    // This counts three takes: the CachedVec plus the two from TakeVecs. Stack unwinding from the
    // throw gives all three back.
    EXPECT_EQ(CachedObjectsTaken().vectors, before + 3);
    throw std::runtime_error("leave");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(CachedObjectsTaken().vectors, before);
}

TEST(ObjectCache, SetVecCacheRebuildsAndRefusesWhileTaken) {
  TVec* v;
  CreateIt(v);
  // The refusal message names the slot that is still held.
  const std::string msg = "VecCache[" + std::to_string(v->CacheIndex()) + "] = Used";
  try {
    SetVecCache(8, 4096);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.what(), msg);
  }
  EXPECT_EQ(State().count, 32) << "the pool is unchanged";
  FreeIt(v);
  SetVecCache(8, 4096);
  EXPECT_EQ(State().count, 8);
  EXPECT_EQ(VecCacheLength(), 4096);
  {
    std::lock_guard<std::mutex> lock(CacheLock());
    EXPECT_EQ(Pool().Entry(7).Obj->Capacity(), 4096);
  }
  TVec any;
  any.SetLength(1);
  // SetVecCache also sets the smallest capacity of vectors outside the pool.
  EXPECT_EQ(any.Capacity(), 4096) << "the new minimum capacity of every vector";
  // Restores the start-up pool for the tests that follow.
  SetVecCache(32, 1024);
}

TEST(ObjectCache, LeakCheckAtShutdownRaisesAndStillFrees) {
  TVec *a, *b;
  CreateIt(a, b);
  CheckCacheLeaks = true;
  try {
    // Shutdown reports the two outstanding takes but still empties the pool. StartUpOrbanum then
    // rebuilds it with 32 slots.
    ShutDownOrbanum();
    ADD_FAILURE() << "no leak reported";
  } catch (const Exception& e) {
    EXPECT_STREQ(
        e.what(),
        "Memory leak detected. 2 calls to CreateIt for TVec do not have a matching FreeIt!");
  }
  CheckCacheLeaks = false;
  EXPECT_EQ(State().count, 0) << "freed all the same";
  EXPECT_EQ(CachedObjectsTaken().vectors, 0);
  StartUpOrbanum();
  EXPECT_EQ(State().count, 32);
}

TEST(ObjectCache, ConcurrentTakersStayBalanced) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread holds at most three vectors at a time, 12 across all four threads, which stays
    // within the 32 slots.
    threads.emplace_back([] {
      for (int i = 0; i < 2000; ++i) {
        auto [a, b, c] = TakeVecs<3>();
        a->SetLength(i % 50);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(CachedObjectsTaken().vectors, 0);
  EXPECT_EQ(State().used, 0);
}

}  // namespace
}  // namespace orb
