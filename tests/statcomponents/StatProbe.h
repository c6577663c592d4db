// A statistics component whose computation only counts its runs (and raises
// on request), so that the shared life cycle can be watched on every
// component class without running its statistics.
#pragma once

#include <string>

#include "components/persist/TypeInfo.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"

namespace orb::testing {

template <class C>
class TProbe : public C {
 public:
  using C::C;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TProbe, C>("TProbe" + C::StaticClassInfo().Name(), C::StaticClassInfo())
            .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  int Runs = 0;
  bool Fail = false;

 protected:
  void Compute() override {
    ++Runs;
    if (Fail) ERaise("probe failure");
  }
};

}  // namespace orb::testing
