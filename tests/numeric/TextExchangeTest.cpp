/*
 * Tests how vectors (TVec) and matrices (TQrm) move to and from text: counting delimited fields,
 * writing values as lines, reading and writing cell grids with optional headers, splitting raw
 * text into lines, reading matrices from line lists within an address-space cap, and writing
 * Matrix Market files. Most tests build values with SetIt, write them out with ValuesToStrings or
 * ValuesToGrid, read them back with StringsToValues or GridToValues, and compare the flat numbers
 * from Doubles, which interleaves real and imaginary parts. Failures are checked by their exact
 * message through ErrorMessage. The MatrixMarket fixture shares one temporary file and the global
 * decimal separator, and restores both after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "numeric/CellGrid.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "support/AddressSpace.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using Lines = std::vector<std::string>;
using testing::AddressSpaceCapWorks;
using testing::ErrorMessage;
using testing::RunWithinAddressSpace;

using testing::Doubles;

// The grid as rows of cells, for comparing whole layouts at once.
std::vector<Lines> Cells(const TCellGrid& g) {
  // Rows are the outer list and columns the inner one, while the grid accessor takes the column
  // first, so a mismatch here would transpose every expected layout.
  std::vector<Lines> rows;
  for (int r = 0; r < g.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < g.ColCount(); ++c) rows.back().push_back(g.Cells(c, r));
  }
  return rows;
}

// ------------------------------------------------------------------ CountFields

TEST(TextExchange, CountFieldsCountsWhatTheReadersRead) {
  // The cases show that a trailing delimiter adds no field ("1;2;3;" gives 3) while each inner one
  // does (";;" gives 2), that an empty line is one field, that a multi-character delimiter counts
  // as a unit, and that an empty delimiter leaves the whole line as one field.
  struct Case {
    const char* Line;
    const char* Delimiter;
    int Fields;
  } cases[] = {
      {"1;2;3", ";", 3},   {"1;2;3;", ";", 3}, {"1;;3", ";", 3},  {"", ";", 1},
      {";", ";", 1},       {";;", ";", 2},     {"abc", ";", 1},   {"1, 2, 3", ", ", 3},
      {"1, 2, ", ", ", 2}, {"1,,,2", ",,", 2}, {"1\t2", "\t", 2}, {"1;2", "", 1},
  };
  for (const auto& c : cases) {
    // The case line is row 1 of a two-line list, so the row index is used rather than always
    // reading the first line.
    EXPECT_EQ(CountFields({"first", c.Line}, 1, c.Delimiter), c.Fields)
        << '"' << c.Line << "\" by \"" << c.Delimiter << '"';
  }
}

TEST(TextExchange, CountFieldsRefusesRowsOutsideTheList) {
  const Lines list = {"1", "2"};
  // A row past the end and a negative row raise different messages; both are matched exactly.
  EXPECT_EQ(ErrorMessage([&] { CountFields(list, 2, ";"); }),
            "Row > AList.Count-1: there is no line 2 in a list of 2 lines");
  EXPECT_EQ(ErrorMessage([&] { CountFields({}, 0, ";"); }),
            "Row > AList.Count-1: there is no line 0 in a list of 0 lines");
  EXPECT_EQ(ErrorMessage([&] { CountFields(list, -1, ";"); }), "List index out of bounds (-1)");
}

// ------------------------------------------------------------------ vector lines

TEST(TextExchange, VectorLinesAppendOneElementEach) {
  TVec v;
  v.SetIt(false, {1.5, -2, 0});
  Lines dst = {"kept"};
  // The format has a positive and a negative section, so zero takes the positive one with its
  // leading space; existing lines are kept and one line is appended per element.
  v.ValuesToStrings(dst, " 0.00;-0.00", "+0.00i;-0.00i");
  EXPECT_EQ(dst, (Lines{"kept", " 1.50", "-2.00", " 0.00"}));

  TVec z;
  // Interleaved pairs give three complex elements: (1.5, 2), (3, -0.25) and (0, 1).
  z.SetIt(true, {1.5, 2, 3, -0.25, 0, 1});
  Lines cz;
  z.ValuesToStrings(cz, "0.00", "+0.00i;-0.00i");
  // A zero real part is left out, so the third element prints only its imaginary part.
  EXPECT_EQ(cz, (Lines{"1.50+2.00i", "3.00-0.25i", "+1.00i"}));
  Lines general;
  z.ValuesToStrings(general, "", "");
  // Empty formats give the shortest form, and an imaginary part of exactly 1 prints as a bare i.
  EXPECT_EQ(general, (Lines{"1.5+2i", "3-0.25i", "i"}));
}

// ------------------------------------------------------------------ vector grids

TEST(TextExchange, ComplexVectorVerticalWithHeadersRoundTrips) {
  TVec v;
  v.SetIt(true, {1, -2, 0.5, 3});
  TMemoryGrid g(3, 3);
  // Arguments after the grid are row, column, format, headers and vertical; the top-left cell
  // stays blank, each complex element takes a Re and an Im column, and row headers number the
  // elements.
  v.ValuesToGrid(g, 0, 0, "0.0", true, true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0-Re", "0-Im"},  //
                                          {"0", "1.0", "-2.0"},
                                          {"1", "0.5", "3.0"}}));
  TVec back;
  // The flags are complex, vertical and headers, matching how the grid was written; a mismatch
  // would misread the header cells as values.
  back.GridToValues(g, true, true, true);
  EXPECT_TRUE(back.Complex());
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, ComplexVectorHorizontalWithHeadersRoundTrips) {
  TVec v;
  v.SetIt(true, {1, -2, 0.5, 3});
  // Five columns are one header column plus two elements of two parts each; two rows are the
  // header row plus one value row.
  TMemoryGrid g(5, 2);
  v.ValuesToGrid(g, 0, 0, "", true, false);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0-Re", "0-Im", "1-Re", "1-Im"},
                                          {"0", "1", "-2", "0.5", "3"}}));
  TVec back;
  back.GridToValues(g, true, false, true);
  // Length counts complex elements, so the four value cells make two.
  EXPECT_EQ(back.Length(), 2) << "two cells per complex element";
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, RealVectorLayoutsAtAnOffset) {
  TVec v;
  v.SetIt(false, {7, 8});
  TMemoryGrid g(4, 4);
  v.ValuesToGrid(g, 1, 2, "0", false, true);  // top-left at column 2, row 1
  EXPECT_EQ(g.Cells(2, 1), "7");
  EXPECT_EQ(g.Cells(2, 2), "8");
  TMemoryGrid h(3, 2);
  // Horizontal with headers: one header column, then one column per real element.
  v.ValuesToGrid(h, 0, 0, "0", true, false);
  EXPECT_EQ(Cells(h), (std::vector<Lines>{{"", "0", "1"}, {"0", "7", "8"}}));
  TVec back;
  back.GridToValues(h, false, false, true);
  EXPECT_EQ(Doubles(back), Doubles(v));
}

TEST(TextExchange, GridReadingTakesEmptyCellsAsZeroAndSpecialValues) {
  TMemoryGrid g(1, 4);
  g.SetCells(0, 0, "2.5");
  g.SetCells(0, 2, "NAN");
  g.SetCells(0, 3, "-INF");
  TVec v;
  // One column, four rows, no headers: row 1 was never set and reads as 0, and the special values
  // are parsed by name.
  v.GridToValues(g, false, true, false);
  ASSERT_EQ(v.Length(), 4);
  EXPECT_EQ(v[0], 2.5);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_TRUE(std::isnan(v[2]));
  EXPECT_EQ(v[3], -INF);

  g.SetCells(0, 1, "abc");
  TVec w;
  w.SetIt(false, {1});
  // The message shows the bad text in upper case, as "ABC" here.
  EXPECT_EQ(ErrorMessage([&] { w.GridToValues(g, false, true, false); }),
            "'ABC' is not a valid floating point value");
}

TEST(TextExchange, GridReadingChecksTheGridWhenConditionCheckIsOn) {
  TMemoryGrid oneCol(1, 3);
  TVec v;
  // A complex vertical read needs two value columns, so a one-column grid fails the check.
  EXPECT_EQ(ErrorMessage([&] { v.GridToValues(oneCol, true, true, false); }),
            "(SrcCol+(Byte(IsComplex)+1)) > Src.ColCount");
  TMemoryGrid noRows(3, 0);
  EXPECT_EQ(ErrorMessage([&] { v.GridToValues(noRows, false, false, false); }),
            "(SrcRow+1) > Src.RowCount");
  // With the check off, the horizontal read takes its length from the three columns and reads
  // every cell outside the zero-row grid as empty.
  v.SetConditionCheck(false);
  v.GridToValues(noRows, false, false, false);
  EXPECT_EQ(Doubles(v), (std::vector<double>{0, 0, 0})) << "cells outside the grid read as empty";
  TMemoryGrid empty;
  TVec e;
  // An empty grid read with every flag on gives an empty vector without raising.
  e.GridToValues(empty, true, true, true);
  EXPECT_EQ(e.Length(), 0);
}

TEST(TextExchange, GridWritingChecksAndIgnoresCellsOutsideTheGrid) {
  TVec v;
  v.SetIt(false, {1, 2, 3});
  TVec z;
  z.SetIt(true, {1, 2, 3, 4, 5, 6});
  TMemoryGrid small(1, 1);
  // The first two checks are for vertical writes, the next two for horizontal ones; each grid here
  // is one cell or row too small, and the messages are matched exactly.
  EXPECT_EQ(ErrorMessage([&] { z.ValuesToGrid(small, 0, 0, "", false, true); }),
            "(Dst.ColCount) < (2+Integer(FComplex))");
  EXPECT_EQ(ErrorMessage([&] { v.ValuesToGrid(small, 0, 0, "", false, true); }),
            "(Dst.RowCount+1) < (DstRow+Len)");
  TMemoryGrid narrow(1, 4);
  EXPECT_EQ(ErrorMessage([&] { v.ValuesToGrid(narrow, 0, 0, "", false, false); }),
            "(Dst.ColCount+1) < fLength");
  TMemoryGrid flat(4, 1);
  EXPECT_EQ(ErrorMessage([&] { z.ValuesToGrid(flat, 0, 0, "", false, false); }),
            "(Dst.RowCount+1) < (2+Integer(FComplex)");
  // Passes the checks but reaches one row and one column beyond the grid.
  TMemoryGrid g(2, 3);
  // Headers need 2 columns and 4 rows; the check allows RowCount+1 = 4 against DstRow+Len = 3, so
  // it passes, and the third element, which falls below the grid, is dropped.
  v.ValuesToGrid(g, 0, 0, "", true, true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0"}, {"0", "1"}, {"1", "2"}}));
  // Negative offsets pass the size checks because DstRow+Len is negative, and every cell lands
  // outside the grid.
  v.ValuesToGrid(g, -5, -5, "", false, true);  // wholly outside: nothing written
  EXPECT_EQ(g.Cells(1, 2), "2");
}

// ------------------------------------------------------------------ matrix lines

// The host's string lists split a text at CR LF, LF and lone CR, and drop the
// empty end after the last line end (Delphi TStrings.SetTextStr).
TEST(TextExchange, TextToLinesSplitsLikeStringLists) {
  using namespace std::string_literals;
  const std::string kBom = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark
  const struct {
    std::string Text;
    Lines Want;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"1;2\r\n3;4\r\n", {"1;2", "3;4"}},
      {"1;2\n3;4", {"1;2", "3;4"}},
      {"1;2\r3;4\r", {"1;2", "3;4"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {kBom + "1;2\r\n", {"1;2"}},
      {kBom, {}},
      {"a\n" + kBom + "b", {"a", kBom + "b"}},  // a mark inside is text
      {"a\0b\nc"s, {"a\0b"s, "c"}},
  };
  // The cases show that a CR LF pair is one line end, while LF followed by CR is two, that a
  // byte-order mark is removed only at the very start, and that an embedded NUL is kept because
  // the std::string literal holds it.
  for (const auto& c : cases) EXPECT_EQ(TextToLines(c.Text), c.Want) << VisibleText(c.Text);
}

TEST(TextExchange, MatrixFromTextWithWindowsLineEnds) {
  TQrm q;
  // TextToLines strips the mark and the CR LF ends before StringsToValues splits each line at
  // commas.
  q.StringsToValues(TextToLines(std::string("\xEF\xBB\xBF") + "1,2\r\n3,4\r\n"), ",");
  ASSERT_EQ(q.Rows(), 2);
  ASSERT_EQ(q.Cols(), 2);
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 2, 3, 4}));
}

// A short text can ask for a large matrix: one line of 2000 empty fields and
// 1999 more lines make 2000 x 2000 zeros, 32 MB. Self is the only copy, so
// the read fits in 1.5 times that; a shape that cannot be had raises with
// its size.
TEST(TextExchange, MatrixFromLinesHoldsOneCopy) {
  // The first line has 2000 semicolons, which is 2000 fields because each delimiter starts a field
  // and only the final empty one is dropped; with 1999 empty lines that makes 2000 rows.
  Lines src(2000);
  src[0] = std::string(2000, ';');
  constexpr long long kBytes = 2000LL * 2000 * 8;
  if (!AddressSpaceCapWorks()) GTEST_SKIP() << "no address space cap under AddressSanitizer";
  // The cap is 48,000,000 bytes for a 32,000,000-byte result, and RunWithinAddressSpace returns an
  // empty string when the call succeeds.
  EXPECT_EQ(RunWithinAddressSpace(kBytes * 3 / 2,
                                  [&] {
                                    TQrm q;
                                    q.StringsToValues(src, ";");
                                    if (q.Rows() != 2000 || q.Cols() != 2000 || q.Complex())
                                      throw std::runtime_error("wrong shape");
                                  }),
            "");
  // Half the size cannot hold the matrix; 32,000,000 bytes / 1,048,576 gives the 30.5 in the
  // message.
  EXPECT_EQ(RunWithinAddressSpace(kBytes / 2, [&] { TQrm().StringsToValues(src, ";"); }),
            "StringsToValues: out of memory for a 2000 x 2000 real matrix (30.5 MB)");
}

TEST(TextExchange, MatrixBeyondWhatCanBeAddressedRaisesWithItsSize) {
  Lines src(50000);
  src[0] = std::string(50000, ';');
  TQrm q;
  // 50000 x 50000 x 8 = 20,000,000,000 bytes, and dividing by 2^30 gives the 18.6 in the message.
  EXPECT_EQ(ErrorMessage([&] { q.StringsToValues(src, ";"); }),
            "StringsToValues: out of memory for a 50000 x 50000 real matrix (18.6 GB)");
}

TEST(TextExchange, MatrixFromLinesBecomesComplexWhenAnyPartIs) {
  TQrm q;
  // One complex field makes the whole matrix complex, and every real field gets a zero imaginary
  // part.
  q.StringsToValues({"1,2", "3,4+1i"}, ",");
  ASSERT_TRUE(q.Complex());
  ASSERT_EQ(q.Rows(), 2);
  ASSERT_EQ(q.Cols(), 2);
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 0, 2, 0, 3, 0, 4, 1}));
  // A later read of real text turns the same matrix back into a real one; lower-case "nan" and the
  // exponent form both parse.
  q.StringsToValues({"1.5\t-2E3", "nan\t-INF"}, "\t");
  EXPECT_FALSE(q.Complex());
  EXPECT_EQ(q(0, 1), -2000);
  EXPECT_TRUE(std::isnan(q(1, 0)));
  EXPECT_EQ(q(1, 1), -INF);
}

TEST(TextExchange, EmptyFieldsAndShortLinesGiveZeroNeverStaleCells) {
  TQrm q;
  // Leaves nines in the pooled temporaries that the next read takes.
  q.StringsToValues({"9;9;9", "9;9;9", "9;9;9"}, ";");
  // The first line sets three columns; short or empty lines fill with zeros, a blank field reads
  // as 0, and " ;5;" gives two fields because its trailing delimiter is dropped.
  q.StringsToValues({"1;;3", "4", "", " ;5;"}, ";");
  ASSERT_EQ(q.Rows(), 4);
  ASSERT_EQ(q.Cols(), 3);
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 0, 3, 4, 0, 0, 0, 0, 0, 0, 5, 0}));
}

TEST(TextExchange, MatrixFromLinesIntoABlockOfSelf) {
  TQrm q;
  q.SetIt(3, 3, false, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  const Lines src = {"skip", "10 20", "30 40"};
  // The arguments after the list are first line, line count, row and column, so the two lines
  // after "skip" land in rows 1 and 2 from column 1, and every other cell keeps its value.
  q.StringsToValues(src, 1, 2, 1, 1, " ");
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 2, 3, 4, 10, 20, 7, 30, 40}));
  // Real text into a complex matrix: zero imaginary parts.
  TQrm z;
  z.SetIt(1, 2, true, {1, 1, 2, 2});
  // Only element (0, 1) is written; its imaginary part becomes 0.
  z.StringsToValues({"5"}, 0, 1, 0, 1, ";");
  EXPECT_EQ(Doubles(z), (std::vector<double>{1, 1, 5, 0}));
  // Complex text into a real matrix: the matrix becomes complex, its other
  // elements keep their values with zero imaginary parts.
  TQrm r;
  r.SetIt(1, 3, false, {1, 2, 3});
  // "-i" parses as 0 - 1i; the conversion to complex keeps 1 and 2 with zero imaginary parts.
  r.StringsToValues({"-i"}, 0, 1, 0, 2, ";");
  ASSERT_TRUE(r.Complex());
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 0, 2, 0, 0, -1}));
}

TEST(TextExchange, MatrixFromLinesChecksExactlyAndChangesNothingOnFailure) {
  TQrm q;
  q.SetIt(2, 2, false, {1, 2, 3, 4});
  const Lines two = {"5;6", "7;8"};
  const std::vector<double> before = Doubles(q);
  // Exactly fitting blocks are taken...
  q.StringsToValues(two, 1, 1, 1, 0, ";");
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 2, 7, 8}));
  q.StringsToValues(two, 0, 2, 0, 0, ";");
  // ...one more line, row or column is not.
  const struct {
    int ListIndex, ListLen, Row, Col;
    const char* Message;
  } cases[] = {
      {1, 2, 0, 0, "(ListIndex+ListLen-1) > Alist.Count"},
      {0, 2, 1, 0, "(Row + ListLen-1) > fRows"},
      {0, 1, 0, 1, "(Col + ColumnCount) > fCols"},
      {2, 0, 0, 0, "Row > AList.Count-1: there is no line 2 in a list of 2 lines"},
      {0, -1, 0, 0, "(Row + ListLen-1) > fRows"},
      {-1, 1, 0, 0, "List index out of bounds (-1)"},
  };
  for (const auto& c : cases) {
    q.SetIt(2, 2, false, {1, 2, 3, 4});
    // With condition checks off, each case must still raise, and q must keep its values.
    q.SetConditionCheck(false);  // these guard memory: made regardless
    EXPECT_EQ(
        ErrorMessage([&] { q.StringsToValues(two, c.ListIndex, c.ListLen, c.Row, c.Col, ";"); }),
        c.Message)
        << c.ListIndex << " " << c.ListLen << " " << c.Row << " " << c.Col;
    EXPECT_EQ(Doubles(q), before);
  }
  q.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  // Columns come from the first line read, so a longer later line raises.
  EXPECT_EQ(ErrorMessage([&] {
              q.StringsToValues({"1;2", "3;4;5"}, 0, 2, 0, 0, ";");
            }),
            "k > AQrm.Cols-1: line 1 has more than the 2 fields of the first line read");
  // The complex first field would have made q complex, but the bad second field raises first and q
  // stays real and unchanged.
  EXPECT_EQ(ErrorMessage([&] { q.StringsToValues({"1+i;x"}, 0, 1, 0, 0, ";"); }),
            "'X' is not a valid floating point value");
  EXPECT_FALSE(q.Complex());
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// Lines read from a file with CR LF endings, or from one that starts with a
// byte-order mark, read as TextToLines splits such a text.
TEST(TextExchange, MatrixFromLinesTakesLineEndsAndAByteOrderMarkAsTextToLinesDoes) {
  const std::string text =
      "\xEF\xBB\xBF"
      "1;2\r\n3;4+1i\r\n";
  TQrm expected;
  expected.StringsToValues(TextToLines(text), ";");
  const Lines kept = {
      "\xEF\xBB\xBF"
      "1;2\r",
      "3;4+1i\r"};
  // CountFields gives the same count with the mark and the trailing CR still on the lines.
  EXPECT_EQ(CountFields(kept, 0, ";"), 2);
  TQrm q;
  // StringsToValues must ignore the leading mark and the CR ends to match the result of reading
  // the TextToLines output.
  q.StringsToValues(kept, ";");
  ASSERT_EQ(q.Rows(), 2);
  ASSERT_EQ(q.Cols(), 2);
  ASSERT_TRUE(q.Complex());
  EXPECT_EQ(Doubles(q), Doubles(expected));
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 0, 2, 0, 3, 0, 4, 1}));
  // A mark is one only before the first line.
  EXPECT_EQ(ErrorMessage([&] {
              q.StringsToValues({"1",
                                 "\xEF\xBB\xBF"
                                 "2"},
                                ";");
            }),
            "'\xEF\xBB\xBF"
            "2' is not a valid floating point value");
}

TEST(TextExchange, MatrixToLinesReplacesThenAppends) {
  TQrm q;
  q.SetIt(4, 3, false, {0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32});
  Lines dst;
  // After the list come the first list line, row, column, row count and column count, so rows 1-2
  // and columns 1-2 of the 4 x 3 matrix are written.
  q.ValuesToStrings(dst, 0, 1, 1, 2, 2, ";", "0", "");
  EXPECT_EQ(dst, (Lines{"11;12", "21;22"}));
  // Row 3 plus 2 rows reaches past the 4 rows.
  EXPECT_EQ(ErrorMessage([&] { q.ValuesToStrings(dst, 0, 3, 0, 2, 3, ";", "0", ""); }),
            "TQrm.ValuesToStrings: (Row + RowCount) > FRows");
  EXPECT_EQ(ErrorMessage([&] { q.ValuesToStrings(dst, 0, 0, 2, 1, 2, ";", "0", ""); }),
            "TQrm.ValuesToStrings: (Col + ColCount) > FCols");

  Lines five = {"a", "b", "c", "d", "e"};
  TQrm small;
  small.SetIt(2, 2, false, {1, 2, 3, 4});
  small.ValuesToStrings(five, 0, 0, 0, 2, 2, ", ", "0.0", "");
  EXPECT_EQ(five, (Lines{"1.0, 2.0", "3.0, 4.0", "c", "d", "e"}));
  small.ValuesToStrings(five, 4, 0, 0, 2, 2, ", ", "0.0", "");
  EXPECT_EQ(five, (Lines{"1.0, 2.0", "3.0, 4.0", "c", "d", "1.0, 2.0", "3.0, 4.0"}));
  Lines appended = {"x"};
  TQrm z;
  z.SetIt(1, 2, true, {1, 2, 0, -1});
  // The short form appends one line per row; the zero real part of the second element is left out.
  z.ValuesToStrings(appended, "\t", "0", "+0i;-0i");
  EXPECT_EQ(appended, (Lines{"x", "1+2i\t-1i"}));
}

TEST(TextExchange, MatrixLinesRoundTrip) {
  TQrm q, back;
  // Elements are (1.25, -3), (0, 1e-7), (-1e300, 0) and (2, 2); empty formats must print enough
  // digits to read back exactly.
  q.SetIt(2, 2, true, {1.25, -3, 0, 1e-7, -1e300, 0, 2, 2});
  Lines lines;
  q.ValuesToStrings(lines, ";", "", "");
  back.StringsToValues(lines, ";");
  EXPECT_EQ(Doubles(back), Doubles(q));
}

// ------------------------------------------------------------------ matrix grids

TEST(TextExchange, RealMatrixWithHeadersRoundTrips) {
  TQrm q;
  q.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  TMemoryGrid g(4, 3);
  q.ValuesToGrid(g, 0, 0, "0.0", true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "0", "1", "2"},  //
                                          {"0", "1.0", "2.0", "3.0"},
                                          {"1", "4.0", "5.0", "6.0"}}));
  TQrm back;
  // The flags are complex and headers; the shape comes from the grid size less the header row and
  // column.
  back.GridToValues(g, false, true);
  EXPECT_EQ(back.Rows(), 2);
  EXPECT_EQ(back.Cols(), 3);
  EXPECT_EQ(Doubles(back), Doubles(q));
}

TEST(TextExchange, ComplexMatrixTakesTwoColumnsPerElement) {
  TQrm q;
  q.SetIt(1, 2, true, {1, -1, 2, 0.5});
  TMemoryGrid g(6, 3);
  // The offset (1, 1) leaves row 0 and column 0 empty, and the headers start at row 1 and column
  // 1.
  q.ValuesToGrid(g, 1, 1, "", true);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"", "", "", "", "", ""},
                                          {"", "", "0-Re", "0-Im", "1-Re", "1-Im"},
                                          {"", "0", "1", "-1", "2", "0.5"}}));
  TMemoryGrid plain(4, 1);
  q.ValuesToGrid(plain, 0, 0, "", false);
  TQrm back;
  // Four columns read as complex give two elements.
  back.GridToValues(plain, true, false);
  EXPECT_TRUE(back.Complex());
  EXPECT_EQ(Doubles(back), Doubles(q));
}

TEST(TextExchange, MatrixGridWriterChecksAndClipsToTheGrid) {
  TQrm q;
  q.SetIt(2, 2, true, {1, 2, 3, 4, 5, 6, 7, 8});
  TMemoryGrid narrow(2, 5);
  // Two complex columns need 4 grid columns, and ColCount+1 = 3 is less than that.
  EXPECT_EQ(ErrorMessage([&] { q.ValuesToGrid(narrow, 0, 0, "", false); }),
            "(Dst.ColCount+1) < (ColCount*(1+Integer(Src.Complex))+DstCol)");
  TMemoryGrid flat(5, 0);
  EXPECT_EQ(ErrorMessage([&] { q.ValuesToGrid(flat, 0, 0, "", false); }),
            "(Dst.RowCount+1) < (RowCount+DstRow)");
  TMemoryGrid g(3, 1);  // one column and one row short: those cells are dropped
  // The 3 x 1 grid passes the checks (3+1 ≥ 4, 1+1 ≥ 2), so only the first three cells of row 0
  // are written.
  q.ValuesToGrid(g, 0, 0, "", false);
  EXPECT_EQ(Cells(g), (std::vector<Lines>{{"1", "2", "3"}}));
  TQrm empty;
  TMemoryGrid none;
  empty.GridToValues(none, false, true);
  EXPECT_EQ(empty.Rows(), 0);
}

// ------------------------------------------------------------------ Matrix Market

class MatrixMarket : public ::testing::Test {
 protected:
  // The file and the decimal separator are shared by all tests in the fixture, so one test's
  // separator change must not carry into the next.
  void TearDown() override {
    std::filesystem::remove(name_);
    SetDecimalSeparator('.');
  }
  Lines Written(const TQrm& q) {
    q.SaveToMatrixMarketFile(name_.string());
    // Binary mode keeps the CR LF pairs so that each line end can be checked.
    std::ifstream f(name_, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(f), {});
    Lines lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
      // A final piece without CR LF fails the expectation and is dropped.
      if (end == std::string::npos) break;
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  std::filesystem::path name_ =
      std::filesystem::temp_directory_path() / ("orb_mm_" + std::to_string(::getpid()) + ".mtx");
};

TEST_F(MatrixMarket, RealMatrixColumnAfterColumn) {
  TQrm q;
  q.SetIt(2, 2, false, {1, 2, 3, 4});
  const Lines lines = Written(q);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "%%MatrixMarket matrix array real general ");
  EXPECT_EQ(lines[1], "%Created with Orbanum version 150");
  EXPECT_EQ(lines[2].rfind("%Date: ", 0), 0u);
  EXPECT_EQ(lines[2].size(), 7u + 10) << "YYYY-MM-DD";
  // The size line is "rows cols" with a trailing space, as in the header line.
  EXPECT_EQ(lines[3], "2 2 ");
  // Values are written one column after another, so 1, 3, 2, 4 for rows (1, 2) and (3, 4).
  EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), (Lines{"1", "3", "2", "4"}));
}

TEST_F(MatrixMarket, ComplexMatrixAlwaysWithADecimalPoint) {
  // A comma separator is set, yet the file must still use a point.
  SetDecimalSeparator(',');
  TQrm q;
  q.SetIt(1, 2, true, {1.5, -2, 0.1, 1e-20});
  const Lines lines = Written(q);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "%%MatrixMarket matrix array complex general ");
  EXPECT_EQ(lines[3], "1 2 ");
  // Each complex element is one line, with the real and imaginary parts separated by a space.
  EXPECT_EQ(lines[4], "1.5 -2");
  EXPECT_EQ(lines[5], "0.1 1E-20");
}

TEST(TextExchange, MemoryGridKeepsCellsThatStayInside) {
  TMemoryGrid g(2, 2);
  g.SetCells(1, 1, "x");
  // Writes outside the grid are ignored, at column 2 as at column -1.
  g.SetCells(2, 0, "outside");
  g.SetCells(-1, 0, "outside");
  EXPECT_EQ(g.Cells(2, 0), "");
  g.SetColCount(3);
  EXPECT_EQ(g.Cells(1, 1), "x");
  // Shrinking to one row drops row 1, and growing back does not restore the cell.
  g.SetRowCount(1);
  EXPECT_EQ(g.Cells(1, 1), "");
  g.SetRowCount(2);
  EXPECT_EQ(g.Cells(1, 1), "") << "a cell cut off is gone";
  // A negative column count is clamped to zero.
  g.SetSize(-1, 5);
  EXPECT_EQ(g.ColCount(), 0);
}

}  // namespace
}  // namespace orb
