#include "tests/support/RefuseWrites.h"
#include "platform/db/SqlText.h"
#if defined(TALLORA_HAVE_LIBPQ)
#include "server/pg/PgEngine.h"
#endif

namespace tallora::test {

namespace {

bool IsPostgres(server::Engine& engine)
{
#if defined(TALLORA_HAVE_LIBPQ)
    return dynamic_cast<server::pg::PgEngine*>(&engine) != nullptr;
#else
    (void)engine;
    return false;
#endif
}

QString Verb(Write write)
{
    switch (write) {
    case Write::Insert: return QStringLiteral("INSERT");
    case Write::Update: return QStringLiteral("UPDATE");
    case Write::Delete: return QStringLiteral("DELETE");
    }
    return {};
}

// The trigger's (and on PostgreSQL its function's) name.
QString Name(const QString& table, Write write) { return QStringLiteral("refuse_%1_%2").arg(Verb(write).toLower(), table); }

} // namespace

void RefuseWrites(server::Engine& engine, const QString& table, const QString& when, const QString& message, Write write)
{
    const QString name = Name(table, write);
    if (!IsPostgres(engine)) {
        engine.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, %5); END;")
                        .arg(name, Verb(write), table, when, sql::Quote(message)));
        return;
    }
    // the row goes on unless the condition holds (OLD is the row a delete removes)
    engine.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $refuse$ BEGIN "
                               "IF %2 THEN RAISE EXCEPTION '%', %3; END IF; RETURN %4; END $refuse$;"
                               "CREATE TRIGGER %1 BEFORE %5 ON %6 FOR EACH ROW EXECUTE FUNCTION %1();")
                    .arg(name, when, sql::Quote(message), write == Write::Delete ? QStringLiteral("OLD") : QStringLiteral("NEW"),
                         Verb(write), table));
}

void AllowWrites(server::Engine& engine, const QString& table, Write write)
{
    const QString name = Name(table, write);
    if (!IsPostgres(engine)) {
        engine.exec(QStringLiteral("DROP TRIGGER %1;").arg(name));
        return;
    }
    engine.exec(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1();").arg(name, table));
}

} // namespace tallora::test
