/*
 * Registers the persisted properties of the principal-component component and runs the analysis.
 * Compute chooses the PCA overload from DataFormat. Raw data also yields z-scores and honours
 * PCAMode. Any other format calls the overload without them, so zScores_ keeps its earlier
 * contents and PCAMode is not used.
 */
#include "components/persist/DataClasses.h"
#include "statcomponents/StatTools.h"

namespace orb {

TQrmPCA::TQrmPCA(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmPCA::StaticClassInfo() {
  using C = TQrmPCA;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmPCA", TQrmComponent::StaticClassInfo())
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Object(
              "Data", [](C& c) -> TQrm& { return c.Data(); }, QrmClassInfo())
          .Enumeration("PCAMode", &C::PCAMode, &C::SetPCAMode, TPCAModeNames)
          .Default(C::kDefaultPCAMode)
          .Enumeration("DataFormat", &C::DataFormat, &C::SetDataFormat, TPCADataFormatNames)
          .Default(C::kDefaultDataFormat)
          .Build();
  return info;
}

void TQrmPCA::Compute() {
  if (dataFormat_ == DataFormatRaw)
    PCA(data_, prinCom_, zScores_, eigValues_, &varPercent_, pcaMode_);
  else
    PCA(data_, prinCom_, eigValues_, &varPercent_);
}

}  // namespace orb
