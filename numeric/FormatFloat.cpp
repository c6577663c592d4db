// Decimal digits of a double, the general format and FormatFloat.
//
// Rounding follows the host: the double is first written as its correctly
// rounded 18-significant-digit decimal expansion (what the 80-bit unit's
// 18-digit BCD store produced), and that expansion is then rounded half away
// from zero at the requested place. So 0.125 gives "0.13" with "0.00" (an
// exact tie), 2.675 (binary 2.67499999999999982...) gives "2.67", but
// 1000.005 (binary 1000.00499999999999545...) gives "1000.01", because its
// 18-digit expansion is the tie 1000.00500000000000. The double rounding is
// kept on purpose: texts written before must come out the same.
//
// std::to_chars is the digit engine: exact and locale-independent.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/NumberText.h"

namespace orb {

namespace {

constexpr int kMaxDigits = 18;
// Decimals argument that leaves the rounding to Precision alone.
constexpr long long kAnyDecimals = std::numeric_limits<int>::max();
// Fixed notation of FormatFloat stops at this many integer digits.
constexpr int kMaxFixedExponent = 18;
constexpr int kGeneralPrecision = 15;

// value = 0.d[0]d[1]...d[n-1] x 10^exponent; n = 0 (and exponent 0) for zero.
struct DecimalDigits {
  char d[kMaxDigits + 1];
  int n = 0;
  int exponent = 0;
};

// Reads std::to_chars scientific output "d[.ddd]e(+|-)XX".
void ReadScientific(const char* p, const char* end, DecimalDigits& r) {
  r.n = 0;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.' && r.n < kMaxDigits) r.d[r.n++] = *p;
  }
  int e = 0;
  bool negative = false;
  if (p != end) {
    ++p;
    negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    for (; p != end; ++p) e = e * 10 + (*p - '0');
  }
  r.exponent = (negative ? -e : e) + 1;
}

void StripTrailingZeros(DecimalDigits& r) {
  while (r.n > 0 && r.d[r.n - 1] == '0') --r.n;
  if (r.n == 0) r.exponent = 0;
}

// The host's FloatToDecimal for a finite A >= 0: the 18-digit expansion
// rounded half up at min(Precision, exponent + Decimals) digits.
void ToDecimal(double A, int Precision, long long Decimals, DecimalDigits& r) {
  if (A == 0) {
    r.n = 0;
    r.exponent = 0;
    return;
  }
  char buf[48];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, A, std::chars_format::scientific, kMaxDigits - 1);
  ReadScientific(buf, res.ptr, r);
  const long long precision = std::clamp(Precision, 1, kMaxDigits);
  const long long place = std::min(precision, r.exponent + Decimals);
  if (place < 0) {
    r.n = 0;
    r.exponent = 0;
    return;
  }
  if (place < r.n) {
    const int cut = static_cast<int>(place);
    const bool up = r.d[cut] >= '5';
    r.n = cut;
    if (up) {
      int i = cut - 1;
      while (i >= 0 && r.d[i] == '9') r.d[i--] = '0';
      if (i >= 0) {
        ++r.d[i];
      } else {
        r.d[0] = '1';
        r.n = 1;
        ++r.exponent;
      }
    }
  }
  StripTrailingZeros(r);
}

// ToDecimal(A, Precision, kAnyDecimals) for Precision <= 15, faster for the
// common short values: when the shortest text that reads back as a normal A
// has at most Precision digits, it is within half an ulp of A, which is less
// than half a unit of the 15th digit, so it is also the rounded 18-digit
// expansion. Subnormals lack that margin and take the full path.
void GeneralDigits(double A, int Precision, DecimalDigits& r) {
  if (Precision <= kGeneralPrecision && A >= std::numeric_limits<double>::min()) {
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, A, std::chars_format::scientific);
    ReadScientific(buf, res.ptr, r);
    if (r.n <= Precision) return;
  }
  ToDecimal(A, Precision, kAnyDecimals, r);
}

// Writes Exponent after Letter: '-' when negative, else SignChar unless it
// is 0, and at least MinDigits (0..4) digits, at least one.
void AppendExponent(std::string& Out, char Letter, char SignChar, int MinDigits, int Exponent) {
  Out += Letter;
  if (Exponent < 0) {
    Out += '-';
    Exponent = -Exponent;
  } else if (SignChar != 0) {
    Out += SignChar;
  }
  char buf[12];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + Exponent % 10);
    Exponent /= 10;
  } while (Exponent != 0 || n < MinDigits);
  while (n > 0) Out += buf[--n];
}

bool AppendNonFinite(std::string& Out, double X) {
  if (IsNan(X)) {
    Out += "NAN";
  } else if (IsInf(X)) {
    Out += X < 0 ? "-INF" : "INF";
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// FormatFloat sections.

struct Section {
  std::size_t begin = 0;
  std::size_t end = 0;
  int digitCount = 0;     // placeholders 0 and #
  int decimalIndex = -1;  // placeholders before the first '.'
  int forcedInt = 0;      // integer places from the first '0' on
  int forcedFrac = 0;     // fraction places up to the last '0'
  bool scientific = false;
  bool thousands = false;
};

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Past the quoted text that starts at I (a quote); an unterminated quote
// runs to the end of the format.
std::size_t SkipQuoted(std::string_view F, std::size_t I) {
  const std::size_t close = F.find(F[I], I + 1);
  return close == std::string_view::npos ? F.size() : close + 1;
}

// The end of the section that starts at Begin: the next unquoted ';'.
std::size_t SectionEnd(std::string_view F, std::size_t Begin) {
  std::size_t i = Begin;
  while (i < F.size() && F[i] != ';') i = IsQuote(F[i]) ? SkipQuoted(F, i) : i + 1;
  return i;
}

// The bounds of section Index (0..2); false when the format has no such
// section or it is empty.
bool FindSection(std::string_view F, int Index, Section& s) {
  std::size_t begin = 0;
  for (int k = 0; k < Index; ++k) {
    begin = SectionEnd(F, begin);
    if (begin >= F.size()) return false;
    ++begin;
  }
  s.begin = begin;
  s.end = SectionEnd(F, begin);
  return s.end > s.begin;
}

void ScanSection(std::string_view F, Section& s) {
  int firstZero = std::numeric_limits<int>::max();
  int lastZero = 0;
  std::size_t i = s.begin;
  while (i < s.end) {
    const char c = F[i];
    if (c == '#') {
      ++s.digitCount;
    } else if (c == '0') {
      firstZero = std::min(firstZero, s.digitCount);
      lastZero = ++s.digitCount;
    } else if (c == '.') {
      if (s.decimalIndex < 0) s.decimalIndex = s.digitCount;
    } else if (c == ',') {
      s.thousands = true;
    } else if (IsQuote(c)) {
      i = SkipQuoted(F, i);
      continue;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.end && (F[i + 1] == '+' || F[i + 1] == '-')) {
      s.scientific = true;
      i += 2;
      while (i < s.end && F[i] == '0') ++i;
      continue;
    }
    ++i;
  }
  if (s.decimalIndex < 0) s.decimalIndex = s.digitCount;
  s.forcedInt = firstZero < s.decimalIndex ? s.decimalIndex - firstZero : 0;
  s.forcedFrac = std::max(lastZero - s.decimalIndex, 0);
}

// Lays the digits of r into the placeholders of section s. Integer places
// count down from place to 1, fraction places on from 0 to -1, -2, ...; the
// decimal separator follows place 1 when a fraction digit is to come.
class SectionWriter {
 public:
  SectionWriter(std::string& out, const Section& s, const DecimalDigits& r, char decimalSep)
      : out_(out),
        s_(s),
        r_(r),
        decimalSep_(decimalSep),
        thousandSep_(OtherDecimalSeparator(decimalSep)) {
    if (s.scientific) {
      place_ = s.decimalIndex;
      delta_ = 0;
    } else {
      place_ = std::max(r.exponent, s.decimalIndex);
      delta_ = r.exponent - s.decimalIndex;
    }
    pointPending_ = place_ == 0;
  }

  void Placeholder() {
    if (pointPending_) {
      pointPending_ = false;
      if (FractionFollows()) out_ += decimalSep_;
    }
    if (delta_ < 0) {
      ++delta_;
      if (place_ <= s_.forcedInt) {
        out_ += '0';
        Advance(true);
      } else {
        Advance(false);
      }
      return;
    }
    for (; delta_ > 0; --delta_) Digit();
    Digit();
  }

  // The exponent of a scientific section: 0 for zero.
  int Exponent() const { return r_.n == 0 ? 0 : r_.exponent - s_.decimalIndex; }

 private:
  bool FractionFollows() const { return next_ < r_.n || s_.forcedFrac > 0; }

  void Digit() {
    if (next_ < r_.n) {
      out_ += r_.d[next_++];
      Advance(true);
    } else if (place_ > -s_.forcedFrac) {
      out_ += '0';
      Advance(true);
    } else {
      Advance(false);
    }
  }

  void Advance(bool written) {
    if (written && s_.thousands && place_ > 1 && (place_ - 1) % 3 == 0) out_ += thousandSep_;
    if (--place_ == 0 && FractionFollows()) out_ += decimalSep_;
  }

  std::string& out_;
  const Section& s_;
  const DecimalDigits& r_;
  const char decimalSep_;
  const char thousandSep_;
  int place_ = 0;
  int delta_ = 0;
  int next_ = 0;
  bool pointPending_ = false;
};

void ApplySection(std::string& Out, std::string_view F, const Section& s, const DecimalDigits& r,
                  char DecimalSep) {
  SectionWriter w(Out, s, r, DecimalSep);
  std::size_t i = s.begin;
  while (i < s.end) {
    const char c = F[i];
    if (c == '0' || c == '#') {
      w.Placeholder();
    } else if (c == '.' || c == ',') {
      // Written by the placeholders.
    } else if (IsQuote(c)) {
      const std::size_t close = std::min(F.find(c, i + 1), F.size());
      Out.append(F.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    } else if ((c == 'E' || c == 'e') && i + 1 < s.end && (F[i + 1] == '+' || F[i + 1] == '-')) {
      const char sign = F[i + 1] == '+' ? '+' : 0;
      i += 2;
      int zeros = 0;
      while (i < s.end && F[i] == '0') {
        ++zeros;
        ++i;
      }
      AppendExponent(Out, c, sign, std::min(zeros, 4), w.Exponent());
      continue;
    } else {
      Out += c;
    }
    ++i;
  }
}

}  // namespace

void AppendFloatGeneral(std::string& Out, double X, int Precision, int Digits, char DecimalSep) {
  if (AppendNonFinite(Out, X)) return;
  const int precision = std::clamp(Precision, 1, kMaxDigits);
  DecimalDigits r;
  GeneralDigits(std::fabs(X), precision, r);
  if (r.n == 0) {
    Out += '0';
    return;
  }
  if (X < 0) Out += '-';
  if (r.exponent > precision || r.exponent < -3) {
    Out += r.d[0];
    if (r.n > 1) {
      Out += DecimalSep;
      Out.append(r.d + 1, r.n - 1);
    }
    AppendExponent(Out, 'E', 0, std::clamp(Digits, 0, 4), r.exponent - 1);
  } else if (r.exponent <= 0) {
    Out += '0';
    Out += DecimalSep;
    Out.append(-r.exponent, '0');
    Out.append(r.d, r.n);
  } else if (r.n <= r.exponent) {
    Out.append(r.d, r.n);
    Out.append(r.exponent - r.n, '0');
  } else {
    Out.append(r.d, r.exponent);
    Out += DecimalSep;
    Out.append(r.d + r.exponent, r.n - r.exponent);
  }
}

std::string FloatToStrGeneral(double X, int Precision, int Digits, char DecimalSep) {
  std::string s;
  AppendFloatGeneral(s, X, Precision, Digits, DecimalSep);
  return s;
}

void AppendFormatFloat(std::string& Out, std::string_view Format, double X, char DecimalSep) {
  // The section follows the value before rounding: a negative value that
  // rounds to zero keeps its minus sign ("-0.00"), as printf does; -0 is zero.
  const int index = X == 0 ? 2 : (X < 0 ? 1 : 0);
  Section s;
  if (IsNanOrInf(X) || (!FindSection(Format, index, s) && !FindSection(Format, 0, s))) {
    AppendFloatGeneral(Out, X, kGeneralPrecision, 0, DecimalSep);
    return;
  }
  const bool useSign = s.begin == 0 && X < 0;
  ScanSection(Format, s);
  DecimalDigits r;
  if (s.scientific) {
    ToDecimal(std::fabs(X), s.digitCount, kAnyDecimals, r);
  } else {
    ToDecimal(std::fabs(X), kMaxDigits, s.digitCount - s.decimalIndex, r);
    if (r.exponent > kMaxFixedExponent) {
      AppendFloatGeneral(Out, X, kGeneralPrecision, 0, DecimalSep);
      return;
    }
  }
  if (useSign) Out += '-';
  ApplySection(Out, Format, s, r, DecimalSep);
}

std::string FormatFloat(std::string_view Format, double X, char DecimalSep) {
  std::string s;
  s.reserve(Format.size() + 24);
  AppendFormatFloat(s, Format, X, DecimalSep);
  return s;
}

}  // namespace orb
