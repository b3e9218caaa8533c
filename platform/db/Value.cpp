#include "platform/db/Value.h"

#include "platform/vb/VbRuntime.h"

namespace db {

QString Value::ToString() const
{
    if (IsNull())
        return QString();
    if (const auto* t = std::get_if<QString>(&v_))
        return *t;
    if (const auto* i = std::get_if<std::int64_t>(&v_))
        return QString::number(*i);
    return vb::CStr(std::get<double>(v_));
}

double Value::ToDouble() const
{
    if (IsNull())
        return 0;
    if (const auto* t = std::get_if<QString>(&v_))
        return vb::Val(*t);
    if (const auto* i = std::get_if<std::int64_t>(&v_))
        return static_cast<double>(*i);
    return std::get<double>(v_);
}

std::int64_t Value::ToInt64() const
{
    // Returned directly, because a double would round large whole numbers beyond 2^53. Other
    // values lose their fraction: 2.7 gives 2.
    if (const auto* i = std::get_if<std::int64_t>(&v_))
        return *i;
    return static_cast<std::int64_t>(ToDouble());
}

}  // namespace db
