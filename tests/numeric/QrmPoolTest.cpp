/*
 * Checks the process-wide pool of TQrm matrices: its start-up state, what happens once it is
 * exhausted, taking vectors and matrices in one call, the reset a matrix gets when it is freed,
 * rebuilding with SetMatrixCache, leak reports at shut-down, and the Lifetime handle. The helpers
 * and the first test read the pool only while holding CacheLock. Tests that rebuild or shut down
 * the pool restore 16 entries of dimension 32 before they end, because later tests expect that
 * state.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/detail/CacheStats.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using testing::ErrorMessage;

// Callers must hold CacheLock while using the returned pool, as the two helpers below do.
TObjectCache<TQrm>& Pool() { return CacheOf<TQrm>(); }

int PoolUsed() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return Pool().Used();
}

int PoolCount() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return Pool().Count();
}

// MatrixCacheDim 32 gives each free entry a capacity of 32·32 = 1024 elements while it is sized
// 0x0, and each entry's CacheIndex equals its slot.
TEST(QrmPool, AfterStartUpSixteenFreePresizedMatrices) {
  EXPECT_EQ(MatrixCacheDim(), 32);
  std::lock_guard<std::mutex> lock(CacheLock());
  ASSERT_EQ(Pool().Count(), 16);
  EXPECT_EQ(Pool().Used(), 0);
  for (int i = 0; i < 16; ++i) {
    const auto& e = Pool().Entry(i);
    EXPECT_FALSE(e.Used);
    EXPECT_EQ(e.Obj->Rows(), 0);
    EXPECT_EQ(e.Obj->Cols(), 0);
    EXPECT_EQ(e.Obj->Capacity(), 32 * 32);
    EXPECT_EQ(e.Obj->CacheIndex(), i);
  }
}

// The 17th CreateIt finds no free slot and gets a matrix outside the pool (CacheIndex -1), yet the
// taken counter still reaches 17; FreeIt nulls each pointer and both counts return to 0.
TEST(QrmPool, ExhaustionGivesUncachedMatrices) {
  std::vector<TQrm*> taken(17, nullptr);
  for (TQrm*& q : taken) CreateIt(q);
  EXPECT_EQ(PoolUsed(), 16);
  EXPECT_EQ(taken[16]->CacheIndex(), -1);
  EXPECT_EQ(CachedObjectsTaken().matrices, 17) << "the uncached one counts as taken";
  EXPECT_EQ(CachedObjectsTaken().vectors, 0);
  for (TQrm*& q : taken) FreeIt(q);
  for (TQrm* q : taken) EXPECT_EQ(q, nullptr);
  EXPECT_EQ(PoolUsed(), 0);
  EXPECT_EQ(CachedObjectsTaken().matrices, 0);
}

// TakeQrms and CachedQrm give their matrices back at the end of the scope, so 2 + 1 = 3 are taken
// inside the block and 0 after it.
TEST(QrmPool, OneCallTakesVectorsAndMatricesUnderOneLock) {
  TVec* v = nullptr;
  TQrm *a = nullptr, *b = nullptr;
  CreateIt(v, a, b);
  EXPECT_EQ(CachedObjectsTaken().vectors, 1);
  EXPECT_EQ(CachedObjectsTaken().matrices, 2);
  EXPECT_EQ(b->CacheIndex(), a->CacheIndex() + 1) << "filled first to last";
  FreeIt(v, a, b);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(CachedObjectsTaken().matrices, 0);
  {
    auto [x, y] = TakeQrms<2>();
    x->Size(3, 3, true);
    CachedQrm z;
    EXPECT_EQ(CachedObjectsTaken().matrices, 3);
  }
  EXPECT_EQ(CachedObjectsTaken().matrices, 0);
}

// Each setter moves a field off its default; since FreeIt nulls q, same keeps the object so the
// test can see which fields the return resets and which it leaves.
TEST(QrmPool, RecycledMatrixIsReset) {
  TQrm* q;
  CreateIt(q);
  TQrm* const same = q;
  int fired = 0;
  q->SetOnSetSize([&](TQrm&) { ++fired; });
  q->Size(40, 40, false);  // storage beyond the pre-size
  q->SetComplex(true);
  q->SetTriangleForm(tfLower);
  q->SetSubDiag(3);
  q->SetSuperDiag(2);
  q->SetTag(7);
  q->SetConditionNumber(cnNormInf);
  q->SetBalance(btNone);
  q->SetConditionCheck(false);
  q->SetAutoQrmType(true);
  q->SetEigGenType(etABz);
  q->SetRefineSolution(true);
  q->SetTriangleUnit(true);
  q->SetCaption("temp");
  q->SetAlpha({2, 0});
  q->SetBeta({1, 1});
  q->SetLapackInfo(3);
  q->SetErrorText("DGETRF failed");
  q->SetRCond(1e-3);
  q->SetBackwardError(1);
  q->SetForwardError(2);
  // Size above may already have fired the handler; only calls made during FreeIt should count.
  fired = 0;
  FreeIt(q);
  EXPECT_EQ(q, nullptr);
  EXPECT_EQ(fired, 0) << "the taker's handler is dropped before the reset";
  EXPECT_FALSE(same->OnSetSize());
  EXPECT_FALSE(same->Complex());
  EXPECT_EQ(same->Rows(), 0);
  EXPECT_EQ(same->Cols(), 0);
  EXPECT_EQ(same->Capacity(), 1024) << "grown storage shrinks back";
  EXPECT_EQ(same->TriangleForm(), tfUpper);
  EXPECT_EQ(same->ConditionNumber(), cnNone);
  EXPECT_EQ(same->Balance(), btFull);
  EXPECT_TRUE(same->ConditionCheck());
  EXPECT_FALSE(same->AutoQrmType());
  EXPECT_EQ(same->EigGenType(), etAzBz);
  EXPECT_FALSE(same->RefineSolution());
  EXPECT_FALSE(same->TriangleUnit());
  EXPECT_EQ(same->Caption(), "");
  EXPECT_EQ(same->Alpha().re, 1);
  EXPECT_EQ(same->Beta().re, 0);
  EXPECT_EQ(same->Beta().im, 0);
  EXPECT_EQ(same->LapackInfo(), 0);
  EXPECT_EQ(same->ErrorText(), "");
  EXPECT_EQ(same->RCond(), 0);
  EXPECT_EQ(same->BackwardError(), 0);
  EXPECT_EQ(same->ForwardError(), 0);
  // Left as they were.
  EXPECT_EQ(same->SubDiag(), 3);
  EXPECT_EQ(same->SuperDiag(), 2);
  EXPECT_EQ(same->Tag(), 7);
}

// While one matrix is taken SetMatrixCache fails, naming that slot, and keeps the pool; after
// FreeIt it rebuilds 4 entries of dimension 8, and 8·8 = 64 also applies outside the pool.
TEST(QrmPool, SetMatrixCacheRebuildsAndRefusesWhileTaken) {
  TQrm* q;
  CreateIt(q);
  const std::string msg = "QrmCache[" + std::to_string(q->CacheIndex()) + "] = Used";
  EXPECT_EQ(ErrorMessage([] { SetMatrixCache(4, 8); }), msg);
  EXPECT_EQ(PoolCount(), 16) << "the pool is unchanged";
  FreeIt(q);
  SetMatrixCache(4, 8);
  EXPECT_EQ(PoolCount(), 4);
  EXPECT_EQ(MatrixCacheDim(), 8);
  TQrm any;
  any.Size(1, 1, false);
  EXPECT_EQ(any.Capacity(), 64) << "the new minimum capacity of every matrix";
  EXPECT_EQ(ErrorMessage([] { SetMatrixCache(-1, 8); }), "SetMatrixCache: Count < 0 or Dim < 0");
  SetMatrixCache(16, 32);
}

// ShutDownOrbanum reports the unmatched CreateIt but still empties the pool, so StartUpOrbanum
// must run before the pool is used again; CheckCacheLeaks is cleared before the final start-up.
TEST(QrmPool, LeakCheckReportsMatricesWhenTheVectorsBalance) {
  TQrm* q;
  CreateIt(q);
  CheckCacheLeaks = true;
  EXPECT_EQ(ErrorMessage([] { ShutDownOrbanum(); }),
            "Memory leak detected. 1 calls to CreateIt for TQrm do not have a matching FreeIt!");
  EXPECT_EQ(PoolCount(), 0) << "freed all the same";
  EXPECT_EQ(CachedObjectsTaken().matrices, 0);
  StartUpOrbanum();
  // With a vector left out as well, the vectors' message wins.
  TVec* v;
  CreateIt(v, q);
  EXPECT_EQ(ErrorMessage([] { ShutDownOrbanum(); }),
            "Memory leak detected. 1 calls to CreateIt for TVec do not have a matching FreeIt!");
  CheckCacheLeaks = false;
  EXPECT_EQ(PoolCount(), 0);
  StartUpOrbanum();
  EXPECT_EQ(PoolCount(), 16);
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// The handle expires when the TQrm is destroyed, and for a pooled one when CachedQrm returns it,
// although the object itself stays in the pool.
TEST(QrmLifetime, ExpiresWhenDestroyedOrGivenBackToThePool) {
  std::weak_ptr<const void> seen;
  {
    TQrm a;
    seen = a.Lifetime();
    EXPECT_FALSE(seen.expired());
    EXPECT_FALSE(a.Lifetime().expired());
  }
  EXPECT_TRUE(seen.expired());
  {
    CachedQrm t;
    seen = t->Lifetime();
    EXPECT_FALSE(seen.expired());
  }
  EXPECT_TRUE(seen.expired());
}

}  // namespace
}  // namespace orb
