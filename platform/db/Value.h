#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <variant>

namespace db {

// One cell of a record set or one bound parameter: null, text or number. Null is distinct from the
// empty text. A number keeps whether it came as a whole number so that it reads back as "1", not "1.0".
class Value {
public:
    Value() = default;                       // null
    Value(std::nullptr_t) {}                 // null
    Value(const QString& text) : v_(text) {}
    Value(QString&& text) : v_(std::move(text)) {}
    Value(const char* text) : v_(QString::fromUtf8(text)) {}
    Value(double number) : v_(number) {}
    Value(int number) : v_(static_cast<std::int64_t>(number)) {}
    Value(long number) : v_(static_cast<std::int64_t>(number)) {}
    Value(long long number) : v_(static_cast<std::int64_t>(number)) {}
    Value(bool flag) : v_(static_cast<std::int64_t>(flag ? 1 : 0)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsText() const { return std::holds_alternative<QString>(v_); }
    bool IsNumber() const { return !IsNull() && !IsText(); }
    bool IsWholeNumber() const { return std::holds_alternative<std::int64_t>(v_); }

    // Text as the program shows it: null gives "", a number is formatted as VB formats a double
    // (up to 15 significant digits, no trailing zeros, C locale).
    QString ToString() const;
    // The number; a text is read as VB's Val reads it; null gives 0.
    double ToDouble() const;
    std::int64_t ToInt64() const;

    bool operator==(const Value& other) const { return v_ == other.v_; }

private:
    friend class Recordset;
    friend class Connection;
    std::variant<std::monostate, QString, double, std::int64_t> v_;
};

}  // namespace db
