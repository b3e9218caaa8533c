#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

// The few runtime helpers of Visual Basic that the program's pages rely on, with VB's rules, always in
// the C locale. Text functions count characters (QString), never bytes; positions are 1-based.
namespace vb {

// A runtime error with VB's number: 6 overflow, 13 type mismatch, 5 invalid procedure call.
class VbError : public std::runtime_error {
public:
    VbError(int number, const QString& description);
    int Number() const { return number_; }

private:
    int number_;
};

// Err.Description of a caught error: the exception's text, "Unknown error" for anything that is not a
// std::exception, empty for no error.
QString ErrorDescription(const std::exception_ptr& error);

// True when the text reads as a number: blanks around it, a sign, digits with "," between groups of
// three ("1,500"; "1,5" is no number), one ".", an exponent (E or D), or a hex/octal literal (&H1F, &O17). Empty text is False.
bool IsNumeric(const QString& text);
// The number at the start of the text: blanks and tabs inside are skipped, reading stops at the first
// character that cannot continue the number; no number gives 0. "&H"/"&O" literals are read too.
double Val(const QString& text);
// The number a numeric text stands for (as IsNumeric accepts it); VbError 13 when it is not numeric.
double CDbl(const QString& text);
// The same reading without the error: the number, or none when the text is not numeric ("- 12" is -12,
// "1,5" is none).
std::optional<double> NumberOf(const QString& text);

// Round half to even into the range of Integer (16 bit) or Long (32 bit); VbError 6 when outside.
int CInt(double value);
int CInt(const QString& text);
int CLng(double value);
int CLng(const QString& text);

// A double as VB writes it: up to 15 significant digits, no trailing zeros or point, "-" sign,
// exponent form "1E+20" / "1E-05" outside VB's plain range.
QString CStr(double value);
QString CStr(long long value);

// Format(number, picture) for the pictures the program uses: digit placeholders "0" and "#",
// thousands "," and a decimal "." (VB keeps the point of "#.##" even with no decimals: "5."), and
// literal characters around them ("_0" gives "_3", "_I0" gives "_I12").
QString Format(double value, const QString& picture);
// Format of a text: a numeric text is formatted as its number; any other text comes back unchanged.
QString Format(const QString& text, const QString& picture);

QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
int Len(const QString& s);
// 1-based position of what in s from start on, 0 when absent (InStr(start, s, what)).
int InStr(const QString& s, const QString& what);
int InStr(int start, const QString& s, const QString& what);
QString UCase(const QString& s);
QString LCase(const QString& s);
QString Replace(const QString& s, const QString& what, const QString& with);

}  // namespace vb
