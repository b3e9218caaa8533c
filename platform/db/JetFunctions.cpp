#include "platform/db/JetFunctions.h"

#include "platform/vb/VbRuntime.h"

#include <QString>
#include <sqlite3.h>

namespace db {

namespace {

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

QString textArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(argv[0]);
    const long long start = sqlite3_value_int64(argv[1]);
    const long long length = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (start < 1 || length < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    if (start > s.size()) {
        resultText(ctx, QString());
        return;
    }
    resultText(ctx, s.mid(static_cast<int>(start - 1), static_cast<int>(std::min<long long>(length, s.size()))));
}

void jetLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, textArg(argv[0]).size());
}

template <QString (*F)(const QString&)>
void jetText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, F(textArg(argv[0])));
}

void jetVal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, vb::Val(textArg(argv[0])));
}

}  // namespace

void RegisterJetFunctions(sqlite3* db)
{
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "mid", 2, flags, nullptr, jetMid, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 3, flags, nullptr, jetMid, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags, nullptr, jetLen, nullptr, nullptr);
    sqlite3_create_function(db, "trim", 1, flags, nullptr, jetText<vb::Trim>, nullptr, nullptr);
    sqlite3_create_function(db, "ltrim", 1, flags, nullptr, jetText<vb::LTrim>, nullptr, nullptr);
    sqlite3_create_function(db, "rtrim", 1, flags, nullptr, jetText<vb::RTrim>, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, flags, nullptr, jetText<vb::UCase>, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, flags, nullptr, jetText<vb::LCase>, nullptr, nullptr);
    sqlite3_create_function(db, "val", 1, flags, nullptr, jetVal, nullptr, nullptr);
}

}  // namespace db
