// Number text and the text-file readers under a locale whose decimal
// separator is a comma (German, as set by a user's desktop): the C locale
// and Qt's default locale must reach neither, so text and values are the
// same as under the C locale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLocale>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "components/QrmComCtrls.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Streams.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

// What the number text gives for a fixed set of values and formats, and what
// the readers give for a fixed text.
struct Outcome {
  std::vector<std::string> texts;
  std::vector<double> values;
};

Outcome NumberTextAndReaders(const fs::path& Dir) {
  Outcome o;
  o.texts = {FormatFloat("0.00", 1234.5),
             FormatFloat("#,##0.000", 1234567.891),
             FormatFloat("0.0##E+00", -0.000123456),
             FloatToStrGeneral(1.0 / 3, 15, 0),
             SampleToStr(2.5e-10),
             CplxToStr({1.5, -2.25}),
             FormatCplx({0.5, 0.125}, "0.000", "+0.000i;-0.000i")};
  o.values = {StrToFloat("1234.5"), StrToVal("-2.5E-3"), StrToSample(" 7.25 "),
              StrToFloatOtherSep("3,5")};
  TCplx z;
  StrToCplx("1.5-2.25i", z);
  o.values.insert(o.values.end(), {z.re, z.im});

  // A text file of two rows, read as the value editor reads it.
  const fs::path file = Dir / "rows.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << "1.5 2.25\r\n-3E2 0.125\r\n";
  }
  std::string text;
  {
    std::ifstream in(file, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  TQrm m;
  m.StringsToValues(TextToLines(text), " ");
  const std::vector<double> read = testing::Doubles(m);
  o.values.insert(o.values.end(), read.begin(), read.end());
  std::vector<std::string> lines;
  m.ValuesToStrings(lines, ";", "0.000", "");
  o.texts.insert(o.texts.end(), lines.begin(), lines.end());

  // The float edit shows and reads its value through the number text.
  TQrmFloatEdit edit;
  edit.SetPosition(0.75);
  o.texts.push_back(edit.Value());
  edit.SetValue("2.5");
  o.values.push_back(edit.Position());
  return o;
}

class CommaDecimalLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("orb-comma-locale-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    oldLocale_ = std::setlocale(LC_ALL, nullptr);
  }
  void TearDown() override {
    std::setlocale(LC_ALL, oldLocale_.c_str());
    QLocale::setDefault(oldQLocale_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
  std::string oldLocale_;
  QLocale oldQLocale_;
};

TEST_F(CommaDecimalLocale, NumberTextAndReadersIgnoreTheLocale) {
  ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
  const Outcome c = NumberTextAndReaders(dir_);
  // The texts by the formats' definitions, the values those of the decimal
  // literals.
  EXPECT_EQ(c.texts, (std::vector<std::string>{
                         "1234.50", "1,234,567.891", "-1.235E-04", "0.333333333333333", "2.5E-10",
                         "1.5-2.25i", "0.500+0.125i", "1.500;2.250", "-300.000;0.125", "0.75"}));
  EXPECT_EQ(c.values, (std::vector<double>{1234.5, -0.0025, 7.25, 3.5, 1.5, -2.25, 1.5, 2.25, -300,
                                           0.125, 2.5}));

  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
    GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed (Debian: the locales package; "
                    "`make deps` generates it)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(QLocale().decimalPoint(), ",");
  const Outcome de = NumberTextAndReaders(dir_);
  EXPECT_EQ(de.texts, c.texts);
  EXPECT_EQ(de.values, c.values);
}

}  // namespace
}  // namespace orb
