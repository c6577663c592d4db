#include <gtest/gtest.h>

#include <QTextBlock>

#include "demo/NIST_Introduction.h"
#include "demo/Quick_Start.h"
#include "demo/Welcome_Stat.h"

namespace orb {
namespace {

TEST(InfoPagesTest, WelcomeTextInOrder) {
  const QStringList lines = WelcomeLines();
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], "Welcome to Statistics 1.1");
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(lines[2].startsWith("Statistics 1.1 "));
  EXPECT_TRUE(lines[2].contains("Orbanum"));
  EXPECT_TRUE(lines[2].endsWith("It comes with:"));
  const QStringList items = {"- 16 different distributions random generators",
                             "- Hypothesis testing",
                             "- Analysis of variance",
                             "- Principal component analysis",
                             "- Linear and multiple linear regression",
                             "- Non-linear regression",
                             "- Statistical charts",
                             "- Easy-to-use set of components",
                             "- and more..."};
  EXPECT_EQ(lines.mid(3, 9), items);
  EXPECT_EQ(lines[12], "");
  EXPECT_TRUE(
      lines[13].startsWith("Statistics package demonstrates how easy, fast and performance "
                           "efficient it is to build advanced numerical algorithms with "
                           "Orbanum"));
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[15],
            "Navigate through the demo application, to learn more about Statistics and experience "
            "it's unmatched  performance and ease of use.");
}

TEST(InfoPagesTest, WelcomePageShowsTheTextInYellowAndIsReadOnly) {
  TfrmWelcome page;
  EXPECT_TRUE(page.RichEdit1->isReadOnly());
  EXPECT_EQ(page.RichEdit1->toPlainText(), WelcomeLines().join('\n'));
  const QTextBlock first = page.RichEdit1->document()->firstBlock();
  const QTextCharFormat format = first.begin().fragment().charFormat();
  EXPECT_EQ(format.foreground().color(), QColor(255, 255, 0));
  const QTextCharFormat last =
      page.RichEdit1->document()->lastBlock().begin().fragment().charFormat();
  EXPECT_EQ(last.foreground().color(), QColor(255, 255, 0));
}

TEST(InfoPagesTest, NISTIntroductionQuotesTheSourceExactly) {
  const QStringList lines = NISTIntroLines();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith("Taken from NIST introduction ("));
  EXPECT_TRUE(lines[0].endsWith(")"));
  EXPECT_EQ(lines[1], "");
  EXPECT_TRUE(lines[2].startsWith("\"In response to industrial concerns"));
  EXPECT_TRUE(lines[2].contains("NISTs Information Technology Laboratory"));
  EXPECT_TRUE(lines[3].contains("designed to challenge  specific computations."));
  EXPECT_TRUE(lines[3].endsWith("Certified values are \"best-available\" solutions."));
  EXPECT_TRUE(lines[4].startsWith("Datasets are ordered by level of difficulty"));
  EXPECT_TRUE(lines[4].endsWith("incorrect results for some software.\""));
  TfrmNISTIntro page;
  EXPECT_EQ(page.Memo1->toPlainText(), lines.join('\n'));
  EXPECT_EQ(page.Memo1->font().pixelSize(), 15);
}

TEST(InfoPagesTest, QuickStartLinesKeepBreaksAndTrailingBlanks) {
  const QStringList lines = QuickStartLines();
  ASSERT_GE(lines.size(), 30);
  EXPECT_EQ(lines[0], "Doing multiple linear regression");
  EXPECT_EQ(lines[1], QString(46, '-'));
  EXPECT_EQ(lines[2], "With Statistics it's not difficult to do complex tasks. Doing multiple ");
  EXPECT_EQ(lines[3], "linear regression is a ");
  EXPECT_EQ(lines[4], "peace of cake:");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "1) Add OrbanumEdit, Orbanum to Uses section.");
  EXPECT_EQ(lines[8], "2) Drop TQrmMulLinReg component and TButton on the form.");
  EXPECT_EQ(lines[10], "3) Bring up the TQrmMulLinReg design time editor by double clicking ");
  EXPECT_EQ(lines[11], "on QrmMulLinReg1.");
  EXPECT_EQ(lines[13], "4) Define Y, A and (optionally) Weights. You can do this at design time ");
  EXPECT_EQ(lines[14], "or at runtime (load ");
  EXPECT_EQ(lines[15], "values from file, stream...). Close TQrmMulLinReg editor.");
  EXPECT_EQ(lines[17], "5) Double click on Button1 and add the following code:");
  EXPECT_TRUE(lines[19].endsWith("\"Regression "));
  EXPECT_TRUE(lines[20].trimmed().startsWith("coefficients\""));
  EXPECT_EQ(lines[21], "");
  EXPECT_EQ(lines[22], "");
  EXPECT_EQ(lines[23], "Other thing to try:");
  EXPECT_EQ(lines[24], "+ Access RegressResult properties (YCalc, Residuals). Draw these ");
  EXPECT_EQ(lines[25], "values by using ");
  EXPECT_EQ(lines[26], "DrawValues method (in this case add OrbanumTee to Uses section).");
  EXPECT_EQ(lines[lines.size() - 2],
            "+ Load Y,A data from ASCII file (demonstrated in demo). Repeat ");
  EXPECT_EQ(lines.back(), "procedure.");
  TfrmQuickStart page;
  EXPECT_TRUE(page.Memo1->isReadOnly());
  EXPECT_EQ(page.Memo1->toPlainText(), lines.join('\n'));
}

}  // namespace
}  // namespace orb
