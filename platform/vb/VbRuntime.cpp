/*
 * Reads numbers out of text, writes numbers as text and cuts strings by VB's rules, keeping no
 * state between calls. One strict reader, parseNumeric, stands behind IsNumeric, NumberOf, CDbl
 * and the text form of Format; Val scans leniently by itself and borrows it for "&H" and "&O"
 * literals only. In the other direction a double is first reduced to 15 significant decimal
 * digits, which CStr lays out directly and Format rounds to the decimals of its picture. The
 * string functions turn 1-based positions into QString's 0-based ones, and arguments out of range
 * raise VbError 5.
 */
#include "platform/vb/VbRuntime.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vb {

// The text is kept as UTF-8, which ErrorDescription relies on when it turns what() back into a
// QString.
VbError::VbError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number)
{
}

QString ErrorDescription(const std::exception_ptr& error)
{
    // Must come first: rethrowing a null exception_ptr is undefined behaviour.
    if (!error)
        return QString();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

namespace {

// Includes the ideographic space U+3000, so numbers padded with full-width blanks are still read.
// Trim, LTrim and RTrim do not use this and strip the plain space only.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x3000); }

// ASCII digits only, unlike QChar::isDigit, which takes digits of other scripts too. The readers
// below cast accepted characters straight to char, which holds only under this restriction.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Parses a numeric text as IsNumeric accepts it. Returns false when the text is not numeric.
bool parseNumeric(const QString& text, double& out)
{
    QString s = text;
    int b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    if (b == e)
        return false;
    s = s.mid(b, e - b);

    // The sign is remembered rather than copied, because std::from_chars refuses a leading "+".
    // Blanks may follow it, so "- 12" reads as -12.
    bool negative = false;
    int i = 0;
    if (s[i] == u'+' || s[i] == u'-') {
        negative = s[i] == u'-';
        ++i;
        while (i < s.size() && isBlank(s[i]))
            ++i;
    }
    if (i + 1 < s.size() && s[i] == u'&' && (s[i + 1].toUpper() == u'H' || s[i + 1].toUpper() == u'O')) {
        const int base = s[i + 1].toUpper() == u'H' ? 16 : 8;
        const QString digits = s.mid(i + 2);
        if (digits.isEmpty() || digits.size() > (base == 16 ? 8 : 11))
            return false;
        bool ok = false;
        const qulonglong v = digits.toULongLong(&ok, base);
        if (!ok)
            return false;
        // VB's hex literals are 32-bit (16-bit up to four digits) and signed.
        double value;
        // Going through the signed type gives the literal its VB sign: "&HFFFF" has four digits
        // and is -1, while "&H0FFFF" has five and is 65535. The count of digits written decides,
        // leading zeros included.
        if (base == 16 && digits.size() <= 4)
            value = static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
        else
            value = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        out = negative ? -value : value;
        return true;
    }

    std::string plain;
    if (negative)
        plain += '-';
    // A comma only groups the whole digits in threes: "1,500" is 1500, while "1,5" or "1234,5" is no
    // number (a decimal comma read as a group separator would store 15 for one and a half).
    int intDigits = 0, fracDigits = 0, groupDigits = 0, groups = 0;
    for (; i < s.size() && (isDigit(s[i]) || s[i] == u','); ++i) {
        if (s[i] == u',') {
            // Refuses a comma with no digit before it, a first group longer than three digits, and
            // a later group that is not exactly three. In "1,500" the first group has one digit
            // and passes; in "1234,500" it has four and fails.
            if (groupDigits == 0 || (groups == 0 ? groupDigits > 3 : groupDigits != 3))
                return false;
            ++groups;
            groupDigits = 0;
            continue;
        }
        plain += static_cast<char>(s[i].unicode());
        ++intDigits;
        ++groupDigits;
    }
    if (groups > 0 && groupDigits != 3)
        return false;  // a last group that is not three digits, or a trailing separator
    if (i < s.size() && s[i] == u'.') {
        plain += '.';
        ++i;
        for (; i < s.size() && isDigit(s[i]); ++i) {
            plain += static_cast<char>(s[i].unicode());
            ++fracDigits;
        }
    }
    // A lone point or sign is no number, yet ".5" and "5." are, since digits on either side of the
    // point are enough.
    if (intDigits + fracDigits == 0)
        return false;
    // VB also writes exponents with D, which from_chars does not know, so both letters become "e":
    // "1D3" is 1000. A letter with no digits after it makes the whole text non-numeric here, where
    // Val would just stop before it.
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            plain += static_cast<char>(s[i++].unicode());
        int expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits)
            plain += static_cast<char>(s[i].unicode());
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as the unit in "12 kg", makes the text non-numeric.
    if (i != s.size())
        return false;
    double v = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // A magnitude a double cannot hold, such as "1E400", counts as not numeric instead of becoming
    // infinity.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Shared by CInt and CLng, which pass their range as doubles; both ranges are exactly
// representable. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
long long roundHalfEven(double value, double lo, double hi)
{
    if (!std::isfinite(value))
        throw VbError(6, QStringLiteral("Overflow"));
    const double r = std::nearbyint(value);  // the default rounding mode rounds halves to even
    // The range is tested after rounding, so 32767.4 still fits an Integer, while 32767.5 rounds
    // to 32768 and overflows.
    if (r < lo || r > hi)
        throw VbError(6, QStringLiteral("Overflow"));
    return static_cast<long long>(r);
}

// The decimal digits of |value| rounded to 15 significant digits: digits without point, and the
// power of ten of the first digit.
void significantDigits(double value, std::string& digits, int& exponent10)
{
    // Precision 14 after the leading digit makes 15 significant digits, which hides binary noise:
    // 0.1 + 0.2 comes out as "3" with exponent -1. For 123.45 the digits are "12345" and the
    // exponent is 2. The value must be finite, as the exponent is found by its "e".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto ePos = s.find('e');
    exponent10 = std::stoi(s.substr(ePos + 1));
    digits.clear();
    for (std::size_t k = 0; k < ePos; ++k)
        if (s[k] != '.')
            digits += s[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// |value| as a plain decimal with exactly `decimals` digits after the point, rounded half away from
// zero on its 15-significant-digit form (as Format does). Returns integer and fraction digits.
void fixedDigits(double value, int decimals, std::string& intPart, std::string& fracPart)
{
    intPart = "0";
    fracPart.assign(static_cast<std::size_t>(decimals), '0');
    if (value == 0)
        return;
    std::string digits;
    int e10 = 0;
    significantDigits(value, digits, e10);
    // Place the digits on a grid: position p holds the digit of 10^p.
    const int lowest = -decimals;
    const int highest = std::max(e10, 0) + 1;  // room for a carry
    // Starts as all zeros, so places the 15 digits do not reach need no further care. With 2.345
    // and two decimals, highest is 1 and lowest is -2, and the grid becomes "0234".
    std::string grid(static_cast<std::size_t>(highest - lowest + 1), '0');
    auto at = [&](int p) -> char& { return grid[static_cast<std::size_t>(highest - p)]; };
    bool roundUp = false;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        const int p = e10 - static_cast<int>(k);
        // Only the first dropped place decides the rounding; places further down are ignored. For
        // 2.345 that is the 5 at 10^-3, so the result is 2.35 whatever the binary value lies
        // nearer to.
        if (p >= lowest)
            at(p) = digits[k];
        else if (p == lowest - 1)
            roundUp = digits[k] >= '5';
    }
    if (roundUp) {
        // Carries from the lowest place upwards: 9.995 with two decimals turns each 9 into 0 and
        // puts a 1 in the spare top place, giving "10" and "00".
        for (int p = lowest; p <= highest; ++p) {
            if (at(p) == '9') {
                at(p) = '0';
            } else {
                ++at(p);
                break;
            }
        }
    }
    std::string whole;
    for (int p = highest; p >= 0; --p)
        whole += at(p);
    const auto nz = whole.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : whole.substr(nz);
    fracPart.clear();
    for (int p = -1; p >= lowest; --p)
        fracPart += at(p);
}

}  // namespace

bool IsNumeric(const QString& text)
{
    double v;
    return parseNumeric(text, v);
}

double Val(const QString& text)
{
    // Blanks go before anything is read, so "1 2 3" gives 123.
    QString s;
    for (QChar c : text)
        if (!isBlank(c))
            s += c;
    if (s.size() >= 2 && s[0] == u'&' && (s[1].toUpper() == u'H' || s[1].toUpper() == u'O')) {
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        int k = 2;
        // Takes just the digits valid for the base, so "&O18" is read as "&O1". The prefix found
        // is then handed to parseNumeric, which applies the same length limits and signs as for
        // CDbl.
        while (k < s.size() && (base == 16 ? isxdigit(s[k].toLatin1()) : (s[k] >= u'0' && s[k] <= u'7')))
            ++k;
        double v = 0;
        if (k > 2 && parseNumeric(QStringLiteral("&") + s[1] + s.mid(2, k - 2), v))
            return v;
        return 0;
    }
    std::string plain;
    int i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        plain += static_cast<char>(s[i++].unicode());
    int mantissa = 0;
    // A comma ends the number here, so Val("1,500") is 1, though CDbl gives 1500.
    for (; i < s.size() && isDigit(s[i]); ++i, ++mantissa)
        plain += static_cast<char>(s[i].unicode());
    if (i < s.size() && s[i] == u'.') {
        plain += '.';
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++mantissa)
            plain += static_cast<char>(s[i].unicode());
    }
    if (mantissa == 0)
        return 0;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        // The exponent is gathered aside and added only when it has digits; "12E" therefore reads
        // as 12.
        std::string exp = "e";
        int k = i + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-'))
            exp += static_cast<char>(s[k++].unicode());
        int expDigits = 0;
        for (; k < s.size() && isDigit(s[k]); ++k, ++expDigits)
            exp += static_cast<char>(s[k].unicode());
        if (expDigits > 0)
            plain += exp;
    }
    double v = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (plain == "-" || plain == "+")
        return 0;
    return std::isfinite(v) ? v : 0;
}

std::optional<double> NumberOf(const QString& text)
{
    double v = 0;
    if (!parseNumeric(text, v))
        return std::nullopt;
    return v;
}

double CDbl(const QString& text)
{
    const std::optional<double> v = NumberOf(text);
    if (!v)
        throw VbError(13, QStringLiteral("Type mismatch"));
    return *v;
}

// The text overloads go through CDbl first, so a text that is no number raises error 13 and a
// number out of range raises error 6.
int CInt(double value) { return static_cast<int>(roundHalfEven(value, -32768.0, 32767.0)); }
int CInt(const QString& text) { return CInt(CDbl(text)); }
int CLng(double value) { return static_cast<int>(roundHalfEven(value, -2147483648.0, 2147483647.0)); }
int CLng(const QString& text) { return CLng(CDbl(text)); }

QString CStr(long long value) { return QString::number(value); }

QString CStr(double value)
{
    // Zero and non-finite values leave early: significantDigits needs a finite value, and a
    // negative zero must not show a sign.
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value);
    std::string digits;
    int e10 = 0;
    significantDigits(value, digits, e10);
    std::string out = value < 0 ? "-" : "";
    if (e10 >= 15 || e10 < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += e10 < 0 ? "E-" : "E+";
        // The exponent has at least two digits, as in "1E+20", and may have three.
        std::string ex = std::to_string(std::abs(e10));
        if (ex.size() < 2)
            ex = "0" + ex;
        out += ex;
    } else if (e10 < 0) {
        // For 0.05 the exponent is -2, so one zero goes between the point and the digit 5.
        out += "0." + std::string(static_cast<std::size_t>(-e10 - 1), '0') + digits;
    } else {
        // The digits lost their trailing zeros, so whole places are filled up again: 1200 arrives
        // as "12" with exponent 3 and gets two zeros back. For 12.5, "125" with exponent 1 splits
        // into "12" and ".5".
        std::string intPart = digits.substr(0, std::min<std::size_t>(digits.size(), e10 + 1));
        intPart.append(static_cast<std::size_t>(e10 + 1) - intPart.size(), '0');
        out += intPart;
        if (digits.size() > static_cast<std::size_t>(e10 + 1))
            out += "." + digits.substr(e10 + 1);
    }
    return QString::fromStdString(out);
}

QString Format(double value, const QString& picture)
{
    // Split the picture into literal text before, the digit placeholders, and literal text after.
    QString before, after;
    QString intPic, fracPic;
    bool inNumber = false, numberDone = false, seenPoint = false, thousands = false;
    // The first placeholder starts the number and the first literal after it ends it for good;
    // later "0" or "#" characters are plain text. "#,##0.00" yields intPic "###0", fracPic "00"
    // and thousands set.
    for (int k = 0; k < picture.size(); ++k) {
        const QChar c = picture[k];
        QString literal;
        bool isLiteral = true;
        // A backslash makes the next character literal and quotes do so for a run; an unclosed
        // quote reaches to the end of the picture.
        if (c == u'\\' && k + 1 < picture.size()) {
            literal = picture[++k];
        } else if (c == u'"') {
            const int close = picture.indexOf(u'"', k + 1);
            const int end = close < 0 ? picture.size() : close;
            literal = picture.mid(k + 1, end - k - 1);
            k = end;
        } else if (!numberDone && (c == u'0' || c == u'#' || (inNumber && (c == u',' || c == u'.')) ||
                                   (c == u'.' && !seenPoint))) {
            isLiteral = false;
            inNumber = true;
            if (c == u'.') {
                seenPoint = true;
            } else if (c == u',') {
                if (!seenPoint)
                    thousands = true;
            } else if (seenPoint) {
                fracPic += c;
            } else {
                intPic += c;
            }
        } else {
            literal = c;
        }
        if (isLiteral) {
            if (inNumber)
                numberDone = true;
            (inNumber ? after : before) += literal;
        }
    }
    if (!inNumber)
        return picture;  // no digit placeholder: the picture is all literal

    const int decimals = fracPic.size();
    // Decimals up to the last "0" are kept, those under a trailing "#" may be dropped: with
    // "0.0#", 2.5 gives "2.5" and 2 gives "2.0".
    const int minDecimals = fracPic.lastIndexOf(u'0') + 1;
    const int minInt = intPic.count(u'0');
    std::string intPart, fracPart;
    fixedDigits(value, decimals, intPart, fracPart);
    // Tells whether the rounded number is zero, so that -0.001 under "0.00" shows no minus sign.
    const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;

    // A whole part of zero shows only if the picture asks for it with "0": 0.5 is ".5" under
    // "#.##" and "0.5" under "0.##".
    QString digits = (intPart == "0") ? QString() : QString::fromStdString(intPart);
    while (digits.size() < minInt)
        digits.prepend(u'0');
    if (thousands && digits.size() > 3) {
        // Goes from right to left so that an insertion does not shift the places still to come:
        // 1234567 becomes 1234,567 and then 1,234,567. Padding zeros are already in and are
        // grouped too.
        for (int p = digits.size() - 3; p > 0; p -= 3)
            digits.insert(p, u',');
    }
    QString frac = QString::fromStdString(fracPart);
    while (frac.size() > minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    QString number = digits;
    if (seenPoint)
        number += u'.' + frac;
    QString result = before + number + after;
    // The sign goes before the literal text as well: -3 under "_0" is "-_3".
    if (value < 0 && !zero)
        result.prepend(u'-');
    return result;
}

QString Format(const QString& text, const QString& picture)
{
    double v = 0;
    if (parseNumeric(text, v))
        return Format(v, picture);
    return text;
}

QString Trim(const QString& s) { return RTrim(LTrim(s)); }

QString LTrim(const QString& s)
{
    int b = 0;
    while (b < s.size() && s[b] == u' ')
        ++b;
    return s.mid(b);
}

QString RTrim(const QString& s)
{
    int e = s.size();
    while (e > 0 && s[e - 1] == u' ')
        --e;
    return s.left(e);
}

QString Left(const QString& s, int length)
{
    if (length < 0)
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    // A length beyond the text returns it whole; only a negative one is an error. Right does the
    // same.
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0)
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    return s.right(length);
}

QString Mid(const QString& s, int start)
{
    if (start < 1)
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    // A start past the end is no error in VB and gives an empty text; only a start below 1 raises
    // one.
    return start > s.size() ? QString() : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < 0)
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    return start > s.size() ? QString() : s.mid(start - 1, length);
}

int Len(const QString& s) { return s.size(); }

int InStr(const QString& s, const QString& what) { return InStr(1, s, what); }

int InStr(int start, const QString& s, const QString& what)
{
    if (start < 1)
        throw VbError(5, QStringLiteral("Invalid procedure call or argument"));
    // Tested before the empty search text, so InStr finds nothing in an empty string, even an
    // empty text. Within the string an empty search text is found at start itself.
    if (start > s.size())
        return 0;
    if (what.isEmpty())
        return start;
    const int p = s.indexOf(what, start - 1);
    // The position counts from the beginning of s, not from start: InStr(3, "abcabc", "a") is 4.
    // The search is case-sensitive.
    return p < 0 ? 0 : p + 1;
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Replace(const QString& s, const QString& what, const QString& with)
{
    // QString::replace with an empty search text would insert `with` between the characters, so
    // the text is returned as it is.
    if (what.isEmpty())
        return s;
    QString r = s;
    return r.replace(what, with);
}

}  // namespace vb
