// The PCA component in covariance and correlation mode, on raw data and on a
// given correlation matrix.
//
// References from R 4 (r-base) prcomp on
//   X <- matrix(c(2.5, 2.4, 1.2,  0.5, 0.7, 0.3,  2.2, 2.9, 1.1,  1.9, 2.2, 0.4,
//                 3.1, 3.0, 1.6,  2.3, 2.7, 0.9), ncol = 3, byrow = TRUE)
// - prcomp(X) (covariance): sdev^2 = 1.6166346253227262, 0.081317790616880284,
//   0.027047584060393471 (93.717949294071076, 4.7140748183698724,
//   1.5679758875590419 %); rotation and scores below (columns up to sign);
// - prcomp(X, scale. = TRUE) (correlation): sdev^2 = 2.7353377480654717,
//   0.22082632879307257, 0.043835923141455541 (91.177924935515719,
//   7.3608776264357525, 1.461197438048518 %); cor(X) below.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/ByteStream.h"
#include "statcomponents/StatTools.h"
#include "support/ErrorMessage.h"
#include "support/HangGuard.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using Matrix = std::vector<std::vector<double>>;

void Data(TQrmPCA& p) {
  p.Data().SetIt(
      6, 3, false,
      {2.5, 2.4, 1.2, 0.5, 0.7, 0.3, 2.2, 2.9, 1.1, 1.9, 2.2, 0.4, 3.1, 3.0, 1.6, 2.3, 2.7, 0.9});
}

void ExpectVec(const std::vector<double>& Expected, const TVec& Actual, double Tol) {
  ASSERT_EQ(static_cast<int>(Expected.size()), Actual.Length());
  for (int i = 0; i < Actual.Length(); ++i)
    EXPECT_NEAR(Expected[std::size_t(i)], Actual[i], Tol) << "at " << i;
}

// Each column equals the reference column or its negative.
void ExpectColumnsUpToSign(const Matrix& Expected, const TQrm& Actual, double Tol) {
  ASSERT_EQ(static_cast<int>(Expected.size()), Actual.Rows());
  ASSERT_EQ(static_cast<int>(Expected[0].size()), Actual.Cols());
  for (int j = 0; j < Actual.Cols(); ++j) {
    const double sign = (Actual(0, j) > 0) == (Expected[0][std::size_t(j)] > 0) ? 1 : -1;
    for (int i = 0; i < Actual.Rows(); ++i)
      EXPECT_NEAR(Expected[std::size_t(i)][std::size_t(j)], sign * Actual(i, j), Tol)
          << "(" << i << ", " << j << ")";
  }
}

// The components of the correlation matrix, from raw data or given.
void ExpectCorrelationComponents(const TQrmPCA& p) {
  ExpectVec({2.7353377480654717, 0.22082632879307257, 0.043835923141455541}, p.EigValues(), 1e-14);
  ExpectVec({91.177924935515719, 7.3608776264357525, 1.461197438048518}, p.VarPercent(), 1e-12);
  ExpectColumnsUpToSign({{-0.59487535649325596, -0.14467031228306185, 0.79069198236794047},
                         {-0.57509268334930064, -0.61065383395933714, -0.54439902702784493},
                         {-0.56159746776060460, 0.77857073912052732, -0.28006407907868691}},
                        p.PrinCom(), 1e-12);
}

TEST(StatPCA, CovarianceModeAgainstRPrcomp) {
  TQrmPCA p;
  Data(p);
  p.SetPCAMode(PCACovMat);
  p.Recalc();
  EXPECT_FALSE(p.Dirty());
  ExpectVec({1.6166346253227262, 0.081317790616880284, 0.027047584060393471}, p.EigValues(), 1e-14);
  ExpectVec({93.717949294071076, 4.7140748183698724, 1.5679758875590419}, p.VarPercent(), 1e-12);
  ExpectColumnsUpToSign({{-0.67857638810222731, -0.22174167917937082, -0.70026046098922967},
                         {-0.64885189129371945, 0.62778996279382393, 0.42996626121114789},
                         {-0.34427504799897851, -0.74613027704955304, 0.56988095335364441}},
                        p.PrinCom(), 1e-12);
  ExpectColumnsUpToSign({{-0.43435574958344825, -0.25148011458929259, -0.0944784001943842211},
                         {2.33569278501941024, -0.20372244363545391, 0.0622070197068437733},
                         {-0.52078127399974206, 0.20355039826638580, 0.2735947733725941355},
                         {0.37798049993581473, 0.35291112199920766, -0.2162201385259913122},
                         {-1.36852273642060807, -0.30630325524044200, -0.0287025387197754299},
                         {-0.39001352495142516, 0.20504429319959483, 0.0035992843607130531}},
                        p.ZScores(), 1e-12);
}

TEST(StatPCA, CorrelationModeAgainstRPrcomp) {
  TQrmPCA p;
  Data(p);
  p.SetAutoUpdate(true);  // correlation mode by default
  ExpectCorrelationComponents(p);
  ExpectColumnsUpToSign({{-0.66161329348756170, 0.31592548247329422, 0.163848674126417404},
                         {2.87543432504442142, 0.45913876431742739, -0.047137115081288289},
                         {-0.68324802664649475, -0.15184172220237055, -0.372755842434411289},
                         {0.78957679448684892, -0.69710006822429316, 0.200814667540134523},
                         {-1.93112194963600303, 0.41229258433617966, 0.095852319875264394},
                         {-0.38902784976120924, -0.33841504070023704, -0.040622704026116813}},
                        p.ZScores(), 1e-12);
}

// A given correlation matrix is decomposed as it stands: the components of
// the raw data's correlation mode, and the scores keep what they held.
TEST(StatPCA, GivenCorrelationMatrixLeavesZScores) {
  TQrmPCA p;
  Data(p);
  p.Recalc();
  std::vector<double> scores = testing::Doubles(p.ZScores());
  p.SetDirty(false);
  p.SetDataFormat(DataFormatCorrCov);
  EXPECT_FALSE(p.Dirty());
  p.Data().SetIt(3, 3, false,
                 {1, 0.93642150644759459, 0.87924275477359681, 0.93642150644759459, 1,
                  0.78512812092004636, 0.87924275477359681, 0.78512812092004636, 1});
  p.SetPCAMode(PCACovMat);  // ignored for a given matrix
  p.Recalc();
  ExpectCorrelationComponents(p);
  ASSERT_EQ(6, p.ZScores().Rows());
  for (std::size_t i = 0; i < scores.size(); ++i)
    EXPECT_EQ(scores[i], p.ZScores().Values()[i]) << i;
}

// Loading recalculates an AutoUpdate component. Settings of a given matrix
// holding an infinity once hung that load for ever; now the results are NaN
// at once. A given matrix that is no covariance is refused with its reason.
TEST(StatPCA, LoadingAGivenMatrixReturnsWithResultsOrAReason) {
  TQrmPCA source;
  source.SetDataFormat(DataFormatCorrCov);
  source.Data().SetIt(3, 3, false, {1, 2, 0, 2, 1, 0, -INF, 0, 1});
  TMemoryStream s;
  testing::ReturnsWithin([&] { source.SetAutoUpdate(true); }, 20);
  source.SaveToStream(s);
  s.SetPosition(0);
  TQrmPCA loaded;
  testing::ReturnsWithin([&] { loaded.LoadFromStream(s); }, 20);
  ASSERT_EQ(3, loaded.EigValues().Length());
  for (const double x : loaded.EigValues().Values()) EXPECT_TRUE(std::isnan(x)) << x;

  source.Data().SetIt(2, 2, false, {1, 2, 2, 1});  // eigenvalues 3 and -1
  EXPECT_EQ("PCA : PCA: M is not positive semidefinite (a negative eigenvalue)",
            testing::ErrorMessage([&] { source.Recalc(); }));
}

}  // namespace
}  // namespace orb
