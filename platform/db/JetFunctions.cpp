/*
 * Gives SQLite scalar functions written in C++ that follow Jet's rules. RegisterJetFunctions hands
 * SQLite one callback per table entry, each a worker wrapped in guarded. A worker answers null
 * when an argument is null; otherwise it reads its arguments, computes, and leaves a result or an
 * error in the SQLite context.
 */
#include "platform/db/JetFunctions.h"

#include "platform/vb/VbRuntime.h"

#include <QString>
#include <exception>
#include <new>
#include <sqlite3.h>

namespace db {

namespace {

// The workers call this before converting anything, because SQLite's conversions would turn a null
// into 0 or a missing text and lose the difference.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// The argument as text. SQLite gives a null pointer when converting it ran out of memory; that must
// not read as an empty text.
QString textArg(sqlite3_context* ctx, sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) {
        if (sqlite3_errcode(sqlite3_context_db_handle(ctx)) == SQLITE_NOMEM)
            throw std::bad_alloc();
        return QString();
    }
    // The text is fetched before its byte count, since fetching may convert the value and the
    // count must be that of the UTF-8 form.
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text64(ctx, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

using SqlFunction = void (*)(sqlite3_context*, int, sqlite3_value**);

// What SQLite calls: no C++ exception may cross its C frames, so each one becomes the SQL error that
// Execute then throws.
template <SqlFunction F>
void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) noexcept
{
    try {
        F(ctx, argc, argv);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (...) {
        sqlite3_result_error(ctx, "Unexpected error in a SQL function", -1);
    }
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textArg(ctx, argv[0]);
    const long long start = sqlite3_value_int64(argv[1]);
    const long long length = argc > 2 ? sqlite3_value_int64(argv[2]) : s.size();
    if (start < 1 || length < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    // A start past the end gives empty text, not null. Below this check start is at most the
    // text's size, so a huge start never reaches the int cast.
    if (start > s.size()) {
        resultText(ctx, QString());
        return;
    }
    // Capping the length keeps a huge one from being cut by the int cast: for "ABCDE", start 4 and
    // length 9 become mid(3, 5), which gives "DE".
    resultText(ctx, s.mid(static_cast<int>(start - 1), static_cast<int>(std::min<long long>(length, s.size()))));
}

void jetLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two.
    sqlite3_result_int64(ctx, textArg(ctx, argv[0]).size());
}

template <QString (*F)(const QString&)>
void jetText(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, F(textArg(ctx, argv[0])));
}

void jetVal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, vb::Val(textArg(ctx, argv[0])));
}

}  // namespace

int RegisterJetFunctions(sqlite3* db)
{
    struct Entry {
        const char* name;
        int argc;
        SqlFunction f;
    };
    static constexpr Entry entries[] = {
        {"mid", 2, guarded<jetMid>},
        {"mid", 3, guarded<jetMid>},
        {"len", 1, guarded<jetLen>},
        {"trim", 1, guarded<jetText<vb::Trim>>},
        {"ltrim", 1, guarded<jetText<vb::LTrim>>},
        {"rtrim", 1, guarded<jetText<vb::RTrim>>},
        {"ucase", 1, guarded<jetText<vb::UCase>>},
        {"lcase", 1, guarded<jetText<vb::LCase>>},
        {"val", 1, guarded<jetVal>},
    };
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The two mid entries coexist because SQLite also tells functions apart by argument count. The
    // first failure stops the loop, and the entries before it stay registered.
    for (const Entry& e : entries) {
        const int rc = sqlite3_create_function(db, e.name, e.argc, flags, nullptr, e.f, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

}  // namespace db
