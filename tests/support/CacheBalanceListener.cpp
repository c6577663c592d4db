/*
 * Each test is checked to return every cached vector and matrix it takes: the counts taken are
 * recorded at its start and compared at its end.
 */
#include "support/CacheBalanceListener.h"

#include "numeric/detail/CacheStats.h"

namespace orb::testing {

void CacheBalanceListener::OnTestStart(const ::testing::TestInfo&) {
  const CacheCounts c = CachedObjectsTaken();
  vectorsAtStart_ = c.vectors;
  matricesAtStart_ = c.matrices;
}

void CacheBalanceListener::OnTestEnd(const ::testing::TestInfo& info) {
  const CacheCounts c = CachedObjectsTaken();
  if (c.vectors != vectorsAtStart_ || c.matrices != matricesAtStart_) {
    // The failure is attached to the test's own file and line, with both counts before and after.
    ADD_FAILURE_AT(info.file(), info.line())
        << "cache unbalanced after " << info.test_suite_name() << "." << info.name()
        << ": vectors taken " << vectorsAtStart_ << " -> " << c.vectors << ", matrices taken "
        << matricesAtStart_ << " -> " << c.matrices;
  }
}

void InstallCacheBalanceListener() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new CacheBalanceListener);
}

}  // namespace orb::testing
