#include "components/persist/DataClasses.h"

#include "numeric/Orbanum.h"

namespace orb {

const TClassInfo& VecClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TVec>("TVec")
          .Boolean("Complex", &TVec::Complex, &TVec::SetComplex)
          .Boolean("ConditionCheck", &TVec::ConditionCheck, &TVec::SetConditionCheck)
          .String("Caption", &TVec::Caption, &TVec::SetCaption)
          .Integer("Length", &TVec::Length, &TVec::SetLength)
          .Integer("Tag", &TVec::Tag, &TVec::SetTag)
          .Binary("DataValues", &TVec::WriteDataValues, &TVec::ReadDataValues)
          .Build();
  return info;
}

}  // namespace orb
