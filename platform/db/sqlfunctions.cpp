#include "sqlfunctions.h"

#include "dberror.h"
#include "jettext.h"

#include <sqlcipher/sqlite3.h>
#include <string_view>

namespace db {
namespace {

// The text must be asked for before its size: that call may convert the value to UTF-8, and the
// size then counts those bytes. The view points into SQLite's memory, so it is used only during
// the callback. NULL gives an empty view.
std::string_view textOf(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return bytes ? std::string_view(bytes, sqlite3_value_bytes(value)) : std::string_view();
}

// Length is counted in bytes, so a character beyond ASCII is refused too. On failure the error is
// already set on the context and the caller only has to return.
char32_t escapeOf(sqlite3_context *context, sqlite3_value *value)
{
    const std::string_view esc = textOf(value);
    if (esc.size() != 1) {
        sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        return 0;
    }
    return static_cast<unsigned char>(esc.front());
}

// like(pattern, text [, escape]): the pattern is compiled once per statement when it is
// constant, which it is in every search the program builds.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return; // NULL result, as for any comparison with NULL
    char32_t escape = 0;
    if (argc == 3 && !(escape = escapeOf(context, argv[2])))
        return;
    // SQLite keeps this data from row to row only while the pattern argument is constant;
    // otherwise the pattern is compiled again.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        pattern = new LikePattern(textOf(argv[0]), escape);
        sqlite3_set_auxdata(context, 0, pattern,
                            [](void *p) { delete static_cast<LikePattern *>(p); });
        // SQLite may have dropped it already; fetch again to know who owns it.
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) {
            // The stored pattern has already been deleted here, so a temporary one serves this
            // row.
            sqlite3_result_int(context,
                               LikePattern(textOf(argv[0]), escape).matches(textOf(argv[1])));
            return;
        }
    }
    sqlite3_result_int(context, pattern->matches(textOf(argv[1])));
}

template <KeyKind kind> void keyFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, argv[0]); // numbers and nulls order as they are
        return;
    }
    if constexpr (ordersByBytes(kind)) {
        const std::string key = orderKeyOf(kind, keyOf(kind, textOf(argv[0])));
        sqlite3_result_blob(context, key.data(), int(key.size()), SQLITE_TRANSIENT);
    } else {
        const std::string key = keyOf(kind, textOf(argv[0]));
        sqlite3_result_text(context, key.data(), int(key.size()), SQLITE_TRANSIENT);
    }
}

int noCaseCollation(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return compareIgnoringCase(std::string_view(static_cast<const char *>(a), lengthA),
                               std::string_view(static_cast<const char *>(b), lengthB));
}

// The message belongs to the latest call on the connection, so check each result before making
// another call.
void check(sqlite3 *connection, int rc)
{
    if (rc != SQLITE_OK)
        throw DbError(EngineError, QString::fromUtf8(sqlite3_errmsg(connection)));
}

} // namespace

void installTextSemantics(sqlite3 *connection)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(connection, sqlite3_create_function_v2(connection, "like", 2, flags, nullptr,
                                                 likeFunction, nullptr, nullptr, nullptr));
    check(connection, sqlite3_create_function_v2(connection, "like", 3, flags, nullptr,
                                                 likeFunction, nullptr, nullptr, nullptr));
    const auto addKeyFunction = [&](KeyKind kind, auto function) {
        check(connection,
              sqlite3_create_function_v2(connection, keyFunctionName(kind).toUtf8().constData(), 1,
                                         flags, nullptr, function, nullptr, nullptr, nullptr));
    };
    addKeyFunction(KeyKind::Text, keyFunction<KeyKind::Text>);
    addKeyFunction(KeyKind::Spelling, keyFunction<KeyKind::Spelling>);
    addKeyFunction(KeyKind::Date, keyFunction<KeyKind::Date>);
    addKeyFunction(KeyKind::Name, keyFunction<KeyKind::Name>);
    check(connection, sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr,
                                                  noCaseCollation, nullptr));
}

QString keyFunctionName(KeyKind kind)
{
    switch (kind) {
    case KeyKind::Text:
        return QStringLiteral("textkey");
    case KeyKind::Spelling:
        return QStringLiteral("spellingkey");
    case KeyKind::Date:
        return QStringLiteral("datekey");
    case KeyKind::Name:
        return QStringLiteral("namekey");
    }
    return {};
}

} // namespace db
