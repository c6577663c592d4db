/*
 * Builds the reflection tables through which the component stream reads and writes TVec and TQrm.
 * Each table is built on its first call and shared after that. The values themselves travel in
 * DataValues, which is marked CarriesSize. When a stream holds that property, the reader skips the
 * sizing properties. Without data, the Sizes functions let it refuse any value that would make the
 * object hold more values than before.
 */
#include "components/persist/DataClasses.h"

#include <algorithm>
#include <cstdint>

#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"

namespace orb {

namespace {

// Stored values of a vector or matrix of that shape; a negative count holds
// none (its setter refuses it).
std::int64_t VecValues(std::int64_t Length, bool Complex) {
  // Example: length 5 complex holds 10 values; length -3 holds none.
  return std::max<std::int64_t>(Length, 0) * (Complex ? 2 : 1);
}
std::int64_t QrmValues(std::int64_t Rows, std::int64_t Cols, bool Complex) {
  // Example: 3 rows by 4 columns complex hold 24 values; a negative dimension gives 0.
  return std::max<std::int64_t>(Rows, 0) * std::max<std::int64_t>(Cols, 0) * (Complex ? 2 : 1);
}

}  // namespace

const TClassInfo& VecClassInfo() {
  // Each Sizes function counts the values the object would hold if the property named before it
  // took the candidate c, with the other dimensions as they are now. Example: making a length-5
  // vector complex asks for 10.
  static const TClassInfo info =
      TClassBuilder<TVec>("TVec")
          .Boolean("Complex", &TVec::Complex, &TVec::SetComplex)
          .Sizes([](const TVec& v, std::int64_t c) { return VecValues(v.Length(), c != 0); })
          .Boolean("ConditionCheck", &TVec::ConditionCheck, &TVec::SetConditionCheck)
          .String("Caption", &TVec::Caption, &TVec::SetCaption)
          .Integer("Length", &TVec::Length, &TVec::SetLength)
          .Sizes([](const TVec& v, std::int64_t n) { return VecValues(n, v.Complex()); })
          .Integer("Tag", &TVec::Tag, &TVec::SetTag)
          .Binary("DataValues", &TVec::WriteDataValues, &TVec::ReadDataValues)
          .CarriesSize()
          .Build();
  return info;
}

const TClassInfo& QrmClassInfo() {
  // Cols, Complex and Rows each get a Sizes function that puts the candidate in its own place. For
  // a 3 by 4 real matrix, Rows 5 asks for 20 values.
  static const TClassInfo info =
      TClassBuilder<TQrm>("TQrm")
          .Boolean("AutoQrmType", &TQrm::AutoQrmType, &TQrm::SetAutoQrmType)
          .Enumeration("Balance", &TQrm::Balance, &TQrm::SetBalance,
                       {"btNone", "btScale", "btPerm", "btFull"})
          .Boolean("ConditionCheck", &TQrm::ConditionCheck, &TQrm::SetConditionCheck)
          .Integer("Cols", &TQrm::Cols, &TQrm::SetCols)
          .Sizes([](const TQrm& q, std::int64_t c) { return QrmValues(q.Rows(), c, q.Complex()); })
          .Boolean("Complex", &TQrm::Complex, &TQrm::SetComplex)
          .Sizes(
              [](const TQrm& q, std::int64_t c) { return QrmValues(q.Rows(), q.Cols(), c != 0); })
          .Enumeration("ConditionNumber", &TQrm::ConditionNumber, &TQrm::SetConditionNumber,
                       {"cnNone", "cnNorm1", "cnNormInf"})
          .String("Caption", &TQrm::Caption, &TQrm::SetCaption)
          .Enumeration("EigGenType", &TQrm::EigGenType, &TQrm::SetEigGenType,
                       {"etAzBz", "etABz", "etBAz"})
          .Boolean("RefineSolution", &TQrm::RefineSolution, &TQrm::SetRefineSolution)
          .Integer("Rows", &TQrm::Rows, &TQrm::SetRows)
          .Sizes([](const TQrm& q, std::int64_t r) { return QrmValues(r, q.Cols(), q.Complex()); })
          .Integer("SuperDiag", &TQrm::SuperDiag, &TQrm::SetSuperDiag)
          .Integer("SubDiag", &TQrm::SubDiag, &TQrm::SetSubDiag)
          .Enumeration("TriangleForm", &TQrm::TriangleForm, &TQrm::SetTriangleForm,
                       {"tfLower", "tfUpper"})
          .Boolean("TriangleUnit", &TQrm::TriangleUnit, &TQrm::SetTriangleUnit)
          .Integer("Tag", &TQrm::Tag, &TQrm::SetTag)
          .Binary("DataValues", &TQrm::WriteDataValues, &TQrm::ReadDataValues)
          .CarriesSize()
          .Build();
  return info;
}

}  // namespace orb
