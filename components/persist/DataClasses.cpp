#include "components/persist/DataClasses.h"

#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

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

const TClassInfo& QrmClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TQrm>("TQrm")
          .Boolean("AutoQrmType", &TQrm::AutoQrmType, &TQrm::SetAutoQrmType)
          .Enumeration("Balance", &TQrm::Balance, &TQrm::SetBalance,
                       {"btNone", "btScale", "btPerm", "btFull"})
          .Boolean("ConditionCheck", &TQrm::ConditionCheck, &TQrm::SetConditionCheck)
          .Integer("Cols", &TQrm::Cols, &TQrm::SetCols)
          .Boolean("Complex", &TQrm::Complex, &TQrm::SetComplex)
          .Enumeration("ConditionNumber", &TQrm::ConditionNumber, &TQrm::SetConditionNumber,
                       {"cnNone", "cnNorm1", "cnNormInf"})
          .String("Caption", &TQrm::Caption, &TQrm::SetCaption)
          .Enumeration("EigGenType", &TQrm::EigGenType, &TQrm::SetEigGenType,
                       {"etAzBz", "etABz", "etBAz"})
          .Boolean("RefineSolution", &TQrm::RefineSolution, &TQrm::SetRefineSolution)
          .Integer("Rows", &TQrm::Rows, &TQrm::SetRows)
          .Integer("SuperDiag", &TQrm::SuperDiag, &TQrm::SetSuperDiag)
          .Integer("SubDiag", &TQrm::SubDiag, &TQrm::SetSubDiag)
          .Enumeration("TriangleForm", &TQrm::TriangleForm, &TQrm::SetTriangleForm,
                       {"tfLower", "tfUpper"})
          .Boolean("TriangleUnit", &TQrm::TriangleUnit, &TQrm::SetTriangleUnit)
          .Integer("Tag", &TQrm::Tag, &TQrm::SetTag)
          .Binary("DataValues", &TQrm::WriteDataValues, &TQrm::ReadDataValues)
          .Build();
  return info;
}

}  // namespace orb
