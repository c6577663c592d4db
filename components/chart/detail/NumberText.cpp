/*
 * Turns doubles into text through a picture format and reads typed numbers back. FormatValue
 * parses only the section before the first ';' into a Picture. It formats the absolute value with
 * Fixed, or with Scientific when the picture has an exponent part, and then adds the sign, prefix
 * and suffix. ParseValue accepts '.' or ',' as the decimal point.
 */
#include "components/chart/detail/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace orb::detail {

namespace {

// Layout of the first section of a format: literal prefix and suffix, the
// digit placeholders and the exponent part.
struct Picture {
  std::string prefix, suffix;
  int minInt = 0;
  bool grouping = false;
  int minDec = 0, maxDec = 0;
  bool exponent = false;
  bool expSignAlways = false;
  int expDigits = 0;
};

// Works in three phases: the prefix runs up to the first placeholder, then the placeholders set
// the counts, and everything from the first other character on is the suffix, with quote
// characters dropped. Example: "#,##0.0#" gives minInt 1, grouping, minDec 1, maxDec 2.
Picture Parse(std::string_view f) {
  Picture p;
  if (const auto semi = f.find(';'); semi != std::string_view::npos) f = f.substr(0, semi);
  std::size_t i = 0;
  auto isPlace = [](char c) { return c == '0' || c == '#' || c == '.' || c == ','; };
  while (i < f.size() && !isPlace(f[i])) {
    if (f[i] != '"' && f[i] != '\'') p.prefix += f[i];
    ++i;
  }
  bool afterPoint = false;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (c == '0') {
      if (afterPoint)
        ++p.minDec, ++p.maxDec;
      else
        ++p.minInt;
    } else if (c == '#') {
      if (afterPoint) ++p.maxDec;
    } else if (c == ',') {
      if (!afterPoint) p.grouping = true;
    } else if (c == '.') {
      afterPoint = true;
    } else if ((c == 'E' || c == 'e') && i + 1 < f.size() && (f[i + 1] == '+' || f[i + 1] == '-')) {
      p.exponent = true;
      p.expSignAlways = f[i + 1] == '+';
      i += 2;
      while (i < f.size() && f[i] == '0') ++p.expDigits, ++i;
      break;
    } else {
      break;
    }
  }
  for (; i < f.size(); ++i)
    if (f[i] != '"' && f[i] != '\'') p.suffix += f[i];
  return p;
}

// Puts a comma before each digit whose distance from the end is a multiple of three: "1234567"
// becomes "1,234,567".
std::string Group(const std::string& digits) {
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < n; ++k) {
    if (k > 0 && (n - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

// Example with "#,##0.###" and 1234.5: to_chars gives "1234.500", the decimals trim to "5", and
// the result is "1,234.5". With "#.##" and 0.25 the lone "0" is dropped because minInt is 0,
// giving ".25".
std::string Fixed(double a, const Picture& p) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, p.maxDec);
  std::string s(buf, r.ptr);
  std::string ip = s, dp;
  if (const auto dot = s.find('.'); dot != std::string::npos)
    ip = s.substr(0, dot), dp = s.substr(dot + 1);
  while (static_cast<int>(dp.size()) > p.minDec && !dp.empty() && dp.back() == '0') dp.pop_back();
  if (ip == "0" && p.minInt == 0 && !dp.empty()) ip.clear();
  while (static_cast<int>(ip.size()) < p.minInt) ip.insert(ip.begin(), '0');
  if (p.grouping) ip = Group(ip);
  return dp.empty() ? ip : ip + '.' + dp;
}

// Example: 9.996 with "0.00E+00" first rounds to "10.00", so the mantissa is divided by ten and
// the exponent raised, giving "1.00E+01". Zero gives exponent 0.
std::string Scientific(double a, const Picture& p) {
  int e = a == 0 ? 0 : static_cast<int>(std::floor(std::log10(a)));
  double m = a == 0 ? 0 : a / std::pow(10.0, e);
  Picture mp = p;
  mp.grouping = false;
  mp.minInt = 1;
  std::string ms = Fixed(m, mp);
  if (ms.rfind("10", 0) == 0 && m != 0) {  // the mantissa rounded up to 10
    m /= 10;
    ++e;
    ms = Fixed(m, mp);
  }
  std::string es = std::to_string(e < 0 ? -e : e);
  while (static_cast<int>(es.size()) < p.expDigits) es.insert(es.begin(), '0');
  return ms + 'E' + (e < 0 ? "-" : (p.expSignAlways ? "+" : "")) + es;
}

}  // namespace

QString FormatValue(const std::string& format, double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (format.empty()) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
  }
  const Picture p = Parse(format);
  const double a = std::fabs(v);
  std::string body = p.exponent ? Scientific(a, p) : Fixed(a, p);
  // Without this test, -0.001 with "0.00" would read "-0.00"; here it reads "0.00".
  const bool allZero = body.find_first_not_of("0.,E+-") == std::string::npos;
  const std::string sign = (v < 0 && !allZero) ? "-" : "";
  return QString::fromStdString(sign + p.prefix + body + p.suffix);
}

// The leading '+' is removed because std::from_chars rejects it, and the whole text must be
// consumed. So "1,5" reads 1.5, while "1,234.5" becomes "1.234.5" and fails.
bool ParseValue(const QString& text, double& value) {
  std::string s = text.trimmed().toStdString();
  if (s.empty()) return false;
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.front() == '+') s.erase(s.begin());
  const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace orb::detail
