#include "server/pg/Schema.h"
#include "server/pg/Dialect.h"
#include "server/procedures/ServerFunctions.h"

#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace tallora::server::pg {

namespace {

const char* const kCompatibility = R"sql(
CREATE EXTENSION IF NOT EXISTS citext;
DO $$ BEGIN
    IF to_regtype('public.datetime') IS NULL THEN
        CREATE DOMAIN public.datetime AS text;
    ELSIF (SELECT t.typtype <> 'd' OR t.typbasetype <> 'pg_catalog.text'::regtype FROM pg_type t
           WHERE t.oid = 'public.datetime'::regtype) THEN
        RAISE EXCEPTION 'The schema public holds a type datetime that is not the program''s own (a domain over text): '
                        'drop it (DROP TYPE public.datetime, as its owner or postgres) and run this again. Nothing was changed.';
    END IF;
END $$;
-- SQLite's date and time functions over the stored date-time texts ("yyyy-MM-dd HH:mm:ss"), as
-- the server's statements use them: a value (a stored text, a date, 'now') and modifiers
-- ('+N days', '-N hours', '+N minutes', '-N seconds', '+N months', '+N years', 'start of day',
-- 'start of month', 'start of year'). A value or modifier that is none gives NULL, as in SQLite.
CREATE OR REPLACE FUNCTION sqlite_timestamp(v text, mods text[]) RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t timestamp;
    m text;
    parts text[];
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    v := rtrim(v);   -- (a value that begins with a blank is none, as in SQLite)
    IF lower(v) = 'now' THEN
        t := date_trunc('second', localtimestamp);
    ELSIF v ~ '^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\d|3[01])([ T]([01]\d|2[0-3]):[0-5]\d(:[0-5]\d(\.\d+)?)?)?$'
          AND substr(v, 1, 4) <> '0000' THEN
        -- the usual form, checked here: no subtransaction for the cast's error (they are costly)
        IF substr(v, 9, 2)::int > extract(day FROM make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, 1)
                                                   + interval '1 month - 1 day')::int THEN
            RETURN NULL;
        END IF;
        t := v::timestamp;
    ELSIF v ~ '^\d{4}-\d{2}-\d{2}([ T]\d{2}:\d{2}(:\d{2}(\.\d+)?)?)?$' THEN
        BEGIN
            t := v::timestamp;
        EXCEPTION WHEN others THEN
            RETURN NULL;
        END;
    ELSE
        RETURN NULL;
    END IF;
    FOREACH m IN ARRAY coalesce(mods, '{}') LOOP
        m := lower(m);   -- (a blank around a modifier makes it none, as in SQLite)
        IF m = 'start of day' THEN t := date_trunc('day', t);
        ELSIF m = 'start of month' THEN t := date_trunc('month', t);
        ELSIF m = 'start of year' THEN t := date_trunc('year', t);
        ELSE
            parts := regexp_match(m, '^([+-]?\d+(\.\d+)?)\s+(second|minute|hour|day|month|year)s?$');
            IF parts IS NULL THEN RETURN NULL; END IF;
            t := t + (parts[1] || ' ' || parts[3])::interval;
        END IF;
    END LOOP;
    RETURN t;
END $$;

-- The stored form without modifiers is by far the most common value, once per row of a table:
-- it is answered in the statement itself (these functions are inlined) without the call above.
-- Only days 01 to 28 are taken so: a 29th to 31st must be checked against its month. (The other
-- values go through functions of their own: to_char depends on the session's settings, and a
-- function that calls it in its own body is not inlined.)
CREATE OR REPLACE FUNCTION sqlite_datetime_text(v text, mods text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN to_char(sqlite_timestamp(v, mods), 'YYYY-MM-DD HH24:MI:SS'); END $$;
CREATE OR REPLACE FUNCTION sqlite_date_text(v text, mods text[]) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RETURN to_char(sqlite_timestamp(v, mods), 'YYYY-MM-DD'); END $$;
-- A stored date-time moved by whole hours (a punch's time four hours on) is written out here
-- too: the hour alone when the day stays, else the day moved as sqlite_date moves it below. The
-- years 0100 to 9899 only, so that no move of up to 9,999 hours leaves four digits.
CREATE OR REPLACE FUNCTION sqlite_datetime(v text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE
    WHEN cardinality(mods) = 0 AND v ~ '^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8]) ([01]\d|2[0-3]):[0-5]\d:[0-5]\d$' THEN v
    WHEN cardinality(mods) = 0 AND v ~ '^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8])$' THEN v || ' 00:00:00'
    WHEN cardinality(mods) <> 1 OR NOT mods[1] ~* '^[+-]?\d{1,4}\s+hours?$'
         OR NOT v ~ '^(0[1-9]\d\d|[1-8]\d{3}|9[0-8]\d\d)-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8]) ([01]\d|2[0-3]):[0-5]\d:[0-5]\d$'
        THEN sqlite_datetime_text(v, mods)
    WHEN substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int BETWEEN 0 AND 23
        THEN substr(v, 1, 11) || lpad((substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int)::text, 2, '0') || substr(v, 14)
    -- (the hours counted from the day's start, 240,000 more: a whole number of days ahead, so
    -- that / and % round down)
    ELSE lpad(date_part('year', make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                                + (substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int + 240000) / 24 - 10000)::int::text, 4, '0')
         || '-' ||
         lpad(date_part('month', make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                                 + (substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int + 240000) / 24 - 10000)::int::text, 2, '0')
         || '-' ||
         lpad(date_part('day', make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                               + (substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int + 240000) / 24 - 10000)::int::text, 2, '0')
         || ' ' || lpad(((substr(v, 12, 2)::int + substring(mods[1] FROM '[+-]?\d+')::int + 240000) % 24)::text, 2, '0')
         || substr(v, 14)
    END $$;

-- So is a stored date moved by whole days (the day after a period's last), written out without
-- to_char.
CREATE OR REPLACE FUNCTION sqlite_date(v text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE sql IMMUTABLE AS $$
SELECT CASE
    WHEN cardinality(mods) = 0 AND v ~ '^\d{4}-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8])( ([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?)?$'
        THEN substr(v, 1, 10)
    WHEN cardinality(mods) = 1 AND mods[1] ~* '^[+-]?\d{1,4}\s+days?$'
         AND v ~ '^(0[1-9]\d\d|[1-8]\d{3}|9[0-8]\d\d)-(0[1-9]|1[0-2])-(0[1-9]|1\d|2[0-8])( ([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?)?$'
        THEN lpad(extract(year FROM make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                                     + substring(mods[1] FROM '[+-]?\d+')::int)::int::text, 4, '0') || '-' ||
             lpad(extract(month FROM make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                                      + substring(mods[1] FROM '[+-]?\d+')::int)::int::text, 2, '0') || '-' ||
             lpad(extract(day FROM make_date(substr(v, 1, 4)::int, substr(v, 6, 2)::int, substr(v, 9, 2)::int)
                                    + substring(mods[1] FROM '[+-]?\d+')::int)::int::text, 2, '0')
    ELSE sqlite_date_text(v, mods) END $$;

CREATE OR REPLACE FUNCTION sqlite_julianday(v text, VARIADIC mods text[] DEFAULT '{}') RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM sqlite_timestamp(v, mods))::double precision / 86400.0 + 2440587.5 $$;

-- strftime: %Y %m %d %H %M %S %w (0 Sunday) %j %f %s and %%; any other character as it stands.
CREATE OR REPLACE FUNCTION sqlite_strftime(fmt text, v text, VARIADIC mods text[] DEFAULT '{}') RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t timestamp := sqlite_timestamp(v, mods);
    out text := '';
    i int := 1;
    c text;
BEGIN
    IF t IS NULL OR fmt IS NULL THEN RETURN NULL; END IF;
    WHILE i <= length(fmt) LOOP
        c := substr(fmt, i, 1);
        IF c = '%' AND i < length(fmt) THEN
            i := i + 1;
            c := substr(fmt, i, 1);
            out := out || CASE c
                WHEN 'Y' THEN to_char(t, 'YYYY') WHEN 'm' THEN to_char(t, 'MM') WHEN 'd' THEN to_char(t, 'DD')
                WHEN 'H' THEN to_char(t, 'HH24') WHEN 'M' THEN to_char(t, 'MI') WHEN 'S' THEN to_char(t, 'SS')
                WHEN 'w' THEN extract(dow FROM t)::int::text WHEN 'j' THEN to_char(t, 'DDD')
                WHEN 'f' THEN to_char(t, 'SS.MS') WHEN 's' THEN extract(epoch FROM t)::bigint::text
                WHEN '%' THEN '%' ELSE NULL END;
            IF out IS NULL THEN RETURN NULL; END IF;
        ELSE
            out := out || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN out;
END $$;

-- round of a real number to a number of places, as SQLite gives it (a real).
CREATE OR REPLACE FUNCTION sqlite_round(x double precision, places int DEFAULT 0) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT round(x::numeric, greatest(places, 0))::double precision $$;
CREATE OR REPLACE FUNCTION sqlite_round(x numeric, places int DEFAULT 0) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT round(x, greatest(places, 0))::double precision $$;

-- A character column compared with a whole number ("Refnum = 12"): the number is compared as its
-- text, as the embedded engine does for a character column. The functions are plain SQL, so the
-- planner unfolds them into "column = '12'" and the column's index serves.
DO $$
DECLARE
    n text;
BEGIN
    FOREACH n IN ARRAY ARRAY['integer', 'bigint'] LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION tallora_text_eq_number(a citext, b %s) RETURNS boolean
                        LANGUAGE sql IMMUTABLE AS $f$ SELECT a = b::text::citext $f$', n);
        EXECUTE format('CREATE OR REPLACE FUNCTION tallora_text_ne_number(a citext, b %s) RETURNS boolean
                        LANGUAGE sql IMMUTABLE AS $f$ SELECT a <> b::text::citext $f$', n);
        EXECUTE format('CREATE OR REPLACE FUNCTION tallora_number_eq_text(a %s, b citext) RETURNS boolean
                        LANGUAGE sql IMMUTABLE AS $f$ SELECT a::text::citext = b $f$', n);
        EXECUTE format('CREATE OR REPLACE FUNCTION tallora_number_ne_text(a %s, b citext) RETURNS boolean
                        LANGUAGE sql IMMUTABLE AS $f$ SELECT a::text::citext <> b $f$', n);
    END LOOP;
END $$;

-- A character column compared with a value the server took for text (a parameter it also
-- compared with '', a function's result): without these, PostgreSQL compares the two as text,
-- minding case, where SQL Server and the embedded engine do not. Plain SQL as above, so the
-- column's index serves.
CREATE OR REPLACE FUNCTION tallora_citext_eq_text(a citext, b text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$ SELECT a = b::citext $f$;
CREATE OR REPLACE FUNCTION tallora_citext_ne_text(a citext, b text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$ SELECT a <> b::citext $f$;
CREATE OR REPLACE FUNCTION tallora_text_eq_citext(a text, b citext) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$ SELECT a::citext = b $f$;
CREATE OR REPLACE FUNCTION tallora_text_ne_citext(a text, b citext) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $f$ SELECT a::citext <> b $f$;

-- Each of the program's operators is made when missing and kept when it is the program's own; one
-- of the same name and types that calls another function (another role's, or a superuser's) is
-- never kept in its place: the upgrade stops, naming it.
DO $$
DECLARE
    o record;
    existing oid;
    calls oid;
    whose text;
BEGIN
    FOR o IN SELECT * FROM (VALUES
        ('=', 'citext', 'integer', 'tallora_text_eq_number', '<>'), ('<>', 'citext', 'integer', 'tallora_text_ne_number', '='),
        ('=', 'integer', 'citext', 'tallora_number_eq_text', '<>'), ('<>', 'integer', 'citext', 'tallora_number_ne_text', '='),
        ('=', 'citext', 'bigint', 'tallora_text_eq_number', '<>'), ('<>', 'citext', 'bigint', 'tallora_text_ne_number', '='),
        ('=', 'bigint', 'citext', 'tallora_number_eq_text', '<>'), ('<>', 'bigint', 'citext', 'tallora_number_ne_text', '='),
        ('=', 'citext', 'text', 'tallora_citext_eq_text', '<>'), ('<>', 'citext', 'text', 'tallora_citext_ne_text', '='),
        ('=', 'text', 'citext', 'tallora_text_eq_citext', '<>'), ('<>', 'text', 'citext', 'tallora_text_ne_citext', '='))
        AS v(op, l, r, f, negator)
    LOOP
        existing := NULL;
        SELECT p.oid, p.oprcode, pg_get_userbyid(p.oprowner) INTO existing, calls, whose FROM pg_catalog.pg_operator p
        WHERE p.oprname = o.op AND p.oprnamespace = 'public'::regnamespace
          AND p.oprleft = o.l::regtype AND p.oprright = o.r::regtype;
        IF existing IS NULL OR calls = 0 THEN   -- (a shell an earlier operator's NEGATOR made is filled in)
            EXECUTE format('CREATE OPERATOR public.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = public.%I, NEGATOR = %s)',
                           o.op, o.l, o.r, o.f, o.negator);
        ELSIF calls <> to_regprocedure(format('public.%I(%s,%s)', o.f, o.l, o.r)) THEN
            RAISE EXCEPTION 'The schema public holds the operator %(%,%) of %, which calls %, in the place of the program''s own: '
                            'drop it (DROP OPERATOR public.% (%, %), as its owner or postgres) and run this again. Nothing was changed.',
                            o.op, o.l, o.r, whose, calls::regprocedure, o.op, o.l, o.r;
        END IF;
    END LOOP;
END $$;
)sql";

// Rewrites the matches of `pattern` outside string literals, quoted names and comments.
QString OutsideQuotes(const QString& text, const QRegularExpression& pattern, const QString& replacement)
{
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto startsAt = [&](qsizetype k, const char* two) { return k + 1 < n && text[k] == QLatin1Char(two[0]) && text[k + 1] == QLatin1Char(two[1]); };
    while (i < n) {
        // the plain stretch up to the next quote or comment
        qsizetype q = i;
        while (q < n && text[q] != QLatin1Char('\'') && text[q] != QLatin1Char('"') && !startsAt(q, "--") && !startsAt(q, "/*")) ++q;
        out += text.mid(i, q - i).replace(pattern, replacement);
        if (q >= n) break;
        qsizetype e = q + 1;
        if (startsAt(q, "--")) {
            while (e < n && text[e] != QLatin1Char('\n')) ++e;
        } else if (startsAt(q, "/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), q + 2);
            e = end < 0 ? n : end + 2;
        } else {
            const QChar quote = text[q];
            while (e < n) {
                if (text[e] == quote) {
                    if (e + 1 < n && text[e + 1] == quote) {
                        e += 2;
                        continue;
                    }
                    ++e;
                    break;
                }
                ++e;
            }
        }
        out += text.mid(q, e - q);
        i = e;
    }
    return out;
}

} // namespace

// The functions translated statements call (TsqlFunctions.cpp).
QString TsqlFunctionsScript();

QString CompatibilityScript()
{
    return QString::fromUtf8(kCompatibility) + TsqlFunctionsScript() + server::ProcessingServerFunctions();
}

QString LoginRoleGrants()
{
    // The rows the program reads and writes, and no more: no TRUNCATE (the program empties a
    // table with DELETE), no REFERENCES, no TRIGGER; every right an earlier set-up gave is taken
    // back first. Of the tables' id sequences only USAGE, which an insert takes its number with: no
    // setval, no reading them. The two sequences the writers keep their turn in (PgSession's
    // lockWriters) are read and set by every writer, so they are made here if no writer has yet
    // and are the only ones the role may set. EXECUTE on the program's own functions only: the
    // extensions' functions belong to their owner and every role may already call them.
    return QStringLiteral(R"sql(
DO $$
DECLARE
    r text := current_setting('tallora.login_role');
    f regprocedure;
BEGIN
    EXECUTE format('REVOKE CREATE ON DATABASE %I FROM %I', current_database(), r);
    EXECUTE format('GRANT CONNECT, TEMPORARY ON DATABASE %I TO %I', current_database(), r);
    EXECUTE format('REVOKE CREATE ON SCHEMA public FROM %I', r);
    EXECUTE format('GRANT USAGE ON SCHEMA public TO %I', r);
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', r);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %I', r);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', r);
    EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %I', r);
    IF to_regclass('tallora_last_writer') IS NULL THEN CREATE SEQUENCE tallora_last_writer; END IF;
    IF to_regclass('tallora_last_committed_writer') IS NULL THEN CREATE SEQUENCE tallora_last_committed_writer; END IF;
    EXECUTE format('GRANT SELECT, UPDATE ON SEQUENCE tallora_last_writer, tallora_last_committed_writer TO %I', r);
    FOR f IN
        SELECT p.oid::regprocedure FROM pg_proc p
        WHERE p.pronamespace = 'public'::regnamespace AND pg_has_role(p.proowner, 'USAGE')
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
    LOOP
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO %I', f, r);
    END LOOP;
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM %I', r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %I', r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON SEQUENCES FROM %I', r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE ON SEQUENCES TO %I', r);
END $$;
)sql");
}

QString LoginGroupName(const QString& database)
{
    // (a role's name is at most 63 bytes; the database's plain name, cut, leaves room)
    return database.left(51) + QStringLiteral("_timekeepers");
}

QString LoginRoleRevokes()
{
    // The role's own rights on the database, its schema and the program's tables, sequences and
    // functions, as an earlier set-up gave them one by one: its membership of the group gives it
    // the login's rights from now on. Nothing of another database or another schema is touched.
    return QStringLiteral(R"sql(
DO $$
DECLARE
    r text := current_setting('tallora.login_role');
    f regprocedure;
BEGIN
    EXECUTE format('REVOKE ALL ON DATABASE %I FROM %I', current_database(), r);
    EXECUTE format('REVOKE ALL ON SCHEMA public FROM %I', r);
    EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA public FROM %I', r);
    EXECUTE format('REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %I', r);
    FOR f IN
        SELECT p.oid::regprocedure FROM pg_proc p
        WHERE p.pronamespace = 'public'::regnamespace AND pg_has_role(p.proowner, 'USAGE')
          AND NOT EXISTS (SELECT 1 FROM pg_depend d
                          WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')
    LOOP
        EXECUTE format('REVOKE ALL ON FUNCTION %s FROM %I', f, r);
    END LOOP;
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON TABLES FROM %I', r);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE ALL ON SEQUENCES FROM %I', r);
END $$;
)sql");
}

namespace {

// SQLite numbers the rows of every table (rowid), and statements may use that number: a table
// without a whole-number key of its own gets a column rowid that numbers its rows the same way.
QString WithRowNumbers(const QString& script)
{
    static const QRegularExpression create(QStringLiteral(R"(\bCREATE\s+(TEMP\s+|TEMPORARY\s+)?TABLE\s+(IF\s+NOT\s+EXISTS\s+)?[A-Za-z_][A-Za-z0-9_]*\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ownKey(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY\b|(^|[(,])\s*rowid\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype last = 0;
    auto it = create.globalMatch(script);
    while (it.hasNext()) {
        const auto m = it.next();
        // the table's column list: up to the parenthesis that closes the one the match ends with
        qsizetype depth = 1, end = m.capturedEnd();
        while (end < script.size() && depth > 0) {
            if (script[end] == QLatin1Char('(')) ++depth;
            else if (script[end] == QLatin1Char(')')) --depth;
            ++end;
        }
        // (end is past the closing parenthesis)
        const QString columns = script.mid(m.capturedEnd(), end - 1 - m.capturedEnd());
        if (depth != 0 || columns.contains(ownKey)) continue;   // (an unclosed list is left as it is)
        // last: a statement that gives its values without naming the columns fills the table's
        // own columns as before
        out += script.mid(last, end - 1 - last) + QStringLiteral(", rowid BIGINT GENERATED BY DEFAULT AS IDENTITY");
        last = end - 1;
    }
    out += script.mid(last);
    return out;
}

} // namespace

namespace {

// The processed days may be updated once after they are written (the finalisation's update of
// rows saved as they stand; the processing itself stores them finalised): with half of each page
// left free at insert, the update's new row goes on the same page and the indexes are not
// touched (a heap-only update), about half the cost of the update.
const char* const kUpdatedOnceWritten[] = {"tbtDataMonth", "tbtDataMonth_LatePayroll"};

QString WithRoomForUpdates(QString script)
{
    static const QRegularExpression create(QStringLiteral(R"(\bCREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\w+)\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (qsizetype from = 0;;) {
        const auto m = create.match(script, from);
        if (!m.hasMatch()) return script;
        from = m.capturedEnd();
        const QString table = m.captured(1);
        if (std::none_of(std::begin(kUpdatedOnceWritten), std::end(kUpdatedOnceWritten),
                         [&](const char* t) { return table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; }))
            continue;
        // the parenthesis that closes the column list (none inside quotes in the scripts)
        int depth = 1;
        qsizetype i = from;
        for (; i < script.size() && depth > 0; ++i) {
            if (script[i] == QLatin1Char('(')) ++depth;
            else if (script[i] == QLatin1Char(')')) --depth;
        }
        if (depth != 0) return script;
        script.insert(i, QStringLiteral(" WITH (fillfactor = 50)"));
        from = i;
    }
}

// The processed days are only ever looked for by employee (his rows read, deleted, counted and
// finalised, reports joining them on the employee number), and every run of the processing
// deletes and writes them all again. A btree on the case-insensitive employee number lowers both
// sides of every comparison on the way down and along the employee's entries, those his earlier
// rows left too: about a fifth of the server's work of a process-all run. A hash index lowers
// and hashes the number once per row and per lookup; its equality is the same (citext's hash is
// that of the lowered text), so "Empnum = 'ab1'" finds the rows of 'AB1' as before. No statement
// walks the processed days in the order of that index.
QString WithEmployeeHashIndex(const QString& script)
{
    static const QRegularExpression index(
        QStringLiteral(R"(\bCREATE\s+INDEX\s+(IF\s+NOT\s+EXISTS\s+)?ixDataMonthEmp\s+ON\s+tbtDataMonth\s*\(\s*Empnum\s*,\s*TransDate\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = script;
    return out.replace(index, QStringLiteral("CREATE INDEX \\1ixDataMonthEmp ON tbtDataMonth USING hash (Empnum)"));
}

} // namespace

QString PostgresSchemaText(const QString& script)
{
    static const QRegularExpression identity(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY(\s+AUTOINCREMENT)?\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression integer(QStringLiteral(R"(\bINTEGER\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression character(QStringLiteral(R"(\b(N?VARCHAR|N?CHAR)\s*\(\s*\d+\s*\)|(?<!\bAS\s)\bTEXT\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // A session's scratch table numbers its rows without a key's index: its rows are written
    // once by the statement that fills it and never looked for by that number, and the index
    // was an eighth of a report preparation's insert on a server.
    static const QRegularExpression scratchIdentity(
        QStringLiteral(R"((\bCREATE\s+TEMP(?:ORARY)?\s+TABLE\b[^;]*?)\bINTEGER\s+PRIMARY\s+KEY(\s+AUTOINCREMENT)?\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = OutsideQuotes(WithRowNumbers(script), scratchIdentity, QStringLiteral("\\1BIGINT GENERATED BY DEFAULT AS IDENTITY"));
    out = OutsideQuotes(out, identity, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    out = OutsideQuotes(out, integer, QStringLiteral("BIGINT"));
    out = OutsideQuotes(out, character, QStringLiteral("citext"));
    return PostgresText(WithEmployeeHashIndex(WithRoomForUpdates(out)));
}

} // namespace tallora::server::pg
