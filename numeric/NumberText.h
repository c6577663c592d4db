// Numbers to text and back, for every grid, edit box, report and text file.
//
// Pure and locale-independent: the C locale (which Qt sets from the
// environment) never reaches these conversions. The decimal separator is a
// program setting, "." by default; the routines that take it as an argument
// use exactly the separator they are given, the others read the setting.
// The thousands separator of a formatted number is the other one of "." and ",".
//
// Every text holds at most 15 significant digits of a double in the general
// format, so a text round trip keeps a value to 15 digits, not bit for bit.
#pragma once

#include <string>
#include <string_view>

#include "numeric/MathCore.h"

namespace orb {

// ---------------------------------------------------------------------------
// The decimal separator of the program.

// "." by default.
char DecimalSeparator();
// Sep must be '.' or ','.
void SetDecimalSeparator(char Sep);
// ',' for '.', and '.' for anything else: the separator of texts written
// under the other convention, and the thousands separator beside Sep.
constexpr char OtherDecimalSeparator(char Sep) { return Sep == '.' ? ',' : '.'; }

// ---------------------------------------------------------------------------
// The host's number formatting, rebuilt.

// General format: X rounded to Precision (1..18) significant digits, trailing
// zeros dropped, fixed notation while the decimal exponent allows it and
// scientific ("1.5E-7", "1E20") outside, with at least Digits (0..4) exponent
// digits. "NAN", "INF" and "-INF" for the non-finite values; -0 gives "0".
std::string FloatToStrGeneral(double X, int Precision, int Digits,
                              char DecimalSep = DecimalSeparator());
void AppendFloatGeneral(std::string& Out, double X, int Precision, int Digits,
                        char DecimalSep = DecimalSeparator());

// X written with a format of up to three sections "positive;negative;zero":
// placeholders 0 (digit or zero) and # (digit if any), . (the decimal
// separator at the first point), , (thousands separators anywhere in the
// section), E+ E- e+ e- (scientific, the zeros after the sign giving the
// least number of exponent digits), quoted literals '...' and "...", and
// every other character (% included, which does not scale) copied. Ties are
// rounded away from zero. An empty format, an empty positive section, a
// non-finite value and a fixed-notation value of more than 18 integer digits
// give the general format with 15 digits.
std::string FormatFloat(std::string_view Format, double X, char DecimalSep = DecimalSeparator());
void AppendFormatFloat(std::string& Out, std::string_view Format, double X,
                       char DecimalSep = DecimalSeparator());

// Text to double: optional blanks, an optional sign, digits with at most one
// DecimalSep among them, an optional exponent of "E" or "e", an optional
// sign and digits, optional blanks. Nothing else: no thousands separators,
// no "NAN"/"INF". The value is correctly rounded; beyond the range of doubles
// it is +-INF or +-0. TryStrToFloat leaves Value alone on failure.
bool TryStrToFloat(std::string_view S, double& Value, char DecimalSep = DecimalSeparator());
// Raises "'S' is not a valid floating point value" on failure.
double StrToFloat(std::string_view S, char DecimalSep = DecimalSeparator());

// ---------------------------------------------------------------------------
// The numeric core's number text.

// General format with 15 significant digits and at least Digits exponent digits.
std::string SampleToStr(double X, int Digits = 0);
// FormatFloat(Format, X); an empty Format gives SampleToStr(X, 0).
std::string FormatSample(std::string_view Format, double X);

// "1+i", "1-i", "-2i", "2.5", "0", "1.5-2.5E-7i", every part through
// SampleToStr. A NaN imaginary part counts as non-negative: "NAN+NANi".
std::string CplxToStr(const TCplx& Z, int Digits = 0);
// With either format empty CplxToStr(Z, 0). Otherwise RealFormat for the
// real part, CplxFormat (which carries its own sign and letter i, e.g.
// "+0.0000i;-0.0000i") for the imaginary part, and a zero part left out.
// A non-finite imaginary part is written as CplxToStr writes it ("+INFi"),
// since the general text replaces the format and would lose the letter i.
std::string FormatCplx(const TCplx& Z, std::string_view RealFormat, std::string_view CplxFormat);

// A number with the program's separator; else any text containing "NAN"
// (NaN) or "INF" (INF), in any case and negated when it contains "-"; else a
// number with the other separator. Raises the conversion error of the last
// try, which quotes S in upper case.
double StrToVal(std::string_view S);
// StrToVal without the error: false (Value untouched) where StrToVal raises.
bool TryStrToVal(std::string_view S, double& Value);
double StrToSample(std::string_view S);
// The host's StrToInt: optional leading blanks, an optional sign, then
// decimal digits or "$" (or "0x") and hexadecimal digits, nothing after them,
// within the range of a 32-bit integer. Raises "'S' is not a valid integer
// value" otherwise.
int StrToInt(std::string_view S);
// StrToFloat with the other one of "." and "," as the separator.
double StrToFloatOtherSep(std::string_view S);

// "3-4i" (3, -4), "+2i" (0, 2), "-i" (0, -1), "2E-3i" (0, 0.002), "5" (5, 0).
// The imaginary unit is the first lower-case "i" that does not begin "inf";
// a sign after "E" or "e" is an exponent's. A real part that is no number
// counts as 0; a bad imaginary part raises StrToVal's error, Z untouched.
void StrToCplx(std::string_view S, TCplx& Z);

// The 1-based position of the first SubStr in S at or after Offset, 0 when
// there is none or SubStr is empty. Raises "Offset < 1".
int PosEx(std::string_view SubStr, std::string_view S, int Offset);

// Reads the complex number that starts at the 1-based Pos of S, after any run
// of delimiters, up to the next Delimiter, and moves Pos behind that
// delimiter (or to Length(S) + 1 at the end of S; an exhausted S gives 0).
// An empty Delimiter makes the rest of S one number.
void ReadCplxToken(std::string_view S, int& Pos, std::string_view Delimiter, TCplx& Z);

}  // namespace orb
