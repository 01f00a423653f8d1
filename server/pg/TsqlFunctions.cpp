// The functions translated statements call (server/tsql/Functions.cpp registers them with the
// embedded engine) written for a PostgreSQL database, and SQLite's printf, which statements
// written for the embedded engine use. Part of the statements that prepare a new database
// (CompatibilityScript); each can run again without harm.
//
// Where the two engines cannot agree: a value's kind is fixed before a PostgreSQL function runs,
// so a text beside a number in + or - is always read as a number, and only a stored date-time
// (a value of the datetime type: a column, GetDate(), a conversion) moves by a number of days.
// The embedded engine also takes a text that holds a date-time for one.

#include <QString>

namespace tallora::server::pg {

namespace {

// The PostgreSQL script as one raw string. Its statements run in the order written. A LANGUAGE sql
// body is checked against the functions it calls when it is created, so tsql_dt, tsql_numtext and
// the single-kind bodies come before their callers, and the datetime type must already exist. The
// first DO block raises an exception before any function is made if public.tsql_dt exists with
// other columns. The DO loops write the mixed-kind overloads: for integer and numeric the wider
// kind is numeric, so tsql_add(a integer, b numeric) calls tsql_add(a::numeric, b::numeric).
// Example: tsql_numtext(0.000001) finds e = -6, below -5, and writes 1e-06.
const char* const kTsqlFunctions = R"sql(-- The functions translated statements call (tsql_add and the others), with the results the
-- embedded engine's own give. PostgreSQL's values carry a type where SQLite's do not: each function
-- comes in one body per kind of argument (text, whole number, numeric, double precision, and the
-- stored date-time), and the overloads for the other number types lead to those bodies so that a
-- call resolves without casts. A literal in quotes is a text.
DO $$ BEGIN
    IF to_regtype('public.tsql_dt') IS NULL THEN
        CREATE TYPE public.tsql_dt AS (t timestamp, frac int);
    ELSIF (SELECT string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod), ', ' ORDER BY a.attnum)
           FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type y ON y.typrelid = a.attrelid
           WHERE y.oid = 'public.tsql_dt'::regtype AND a.attnum > 0 AND NOT a.attisdropped)
          IS DISTINCT FROM 't timestamp without time zone, frac integer' THEN
        RAISE EXCEPTION 'The schema public holds a type tsql_dt that is not the program''s own (t timestamp, frac int): '
                        'drop it (DROP TYPE public.tsql_dt, as its owner or postgres) and run this again. Nothing was changed.';
    END IF;
END $$;

-- A double as the server writes a number it turns into text: 15 significant digits.
CREATE OR REPLACE FUNCTION tsql_numtext(x double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    e int;
    m numeric;
BEGIN
    IF x = 0 THEN RETURN '0'; END IF;
    IF x = 'NaN'::float8 OR x = 'Infinity'::float8 OR x = '-Infinity'::float8 THEN RETURN x::text; END IF;
    e := floor(log(abs(x::numeric)));
    IF e >= -5 AND e < 15 THEN RETURN trim_scale(x::numeric)::text; END IF;
    m := trim_scale(round(x::numeric / power(10::numeric, e), 14));
    IF abs(m) >= 10 THEN m := trim_scale(m / 10); e := e + 1; END IF;
    RETURN m::text || 'e' || CASE WHEN e < 0 THEN '-' ELSE '+' END || lpad(abs(e)::text, 2, '0');
END $$;

CREATE OR REPLACE FUNCTION tsql_astext(v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_astext(v bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION tsql_astext(v integer) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::text $$;
CREATE OR REPLACE FUNCTION tsql_astext(v numeric) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_numtext(v::float8) $$;
CREATE OR REPLACE FUNCTION tsql_astext(v double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_numtext(v) $$;

-- A text as a whole number (an empty one is zero); NULL when it is none.
CREATE OR REPLACE FUNCTION tsql_try_int(v text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE s text := btrim(v, E' \t\n\r\f\v');
BEGIN
    IF s = '' THEN RETURN 0; END IF;
    IF s !~ '^[+-]?\d+$' THEN RETURN NULL; END IF;
    RETURN s::bigint;
EXCEPTION WHEN numeric_value_out_of_range THEN RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql_try_float(v text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE s text := btrim(v, E' \t\n\r\f\v');
BEGIN
    IF s = '' THEN RETURN 0; END IF;
    IF s !~ '^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$' THEN RETURN NULL; END IF;
    RETURN s::float8;
EXCEPTION WHEN numeric_value_out_of_range THEN RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION tsql_int_of(v text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE n bigint := tsql_try_int(v);
BEGIN
    IF n IS NULL THEN
        RAISE EXCEPTION '%', format('Conversion failed when converting the varchar value ''%s'' to data type int.', v);
    END IF;
    RETURN n;
END $$;

CREATE OR REPLACE FUNCTION tsql_float_of(v text) RETURNS double precision
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE d double precision := tsql_try_float(v);
BEGIN
    IF d IS NULL THEN RAISE EXCEPTION '%', 'Error converting data type varchar to float.'; END IF;
    RETURN d;
END $$;

-- A whole number from a double: truncated toward zero, refused when it does not fit.
CREATE OR REPLACE FUNCTION tsql_trunc(d double precision, type text DEFAULT 'int') RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF NOT (trunc(d) >= -9223372036854775808.0 AND trunc(d) < 9223372036854775808.0) THEN
        RAISE EXCEPTION '%', format('Arithmetic overflow error converting expression to data type %s.', type);
    END IF;
    RETURN trunc(d)::bigint;
END $$;

-- Rounds half away from zero at a decimal digit (2.345 rounds as the 2.345 it was written as).
CREATE OR REPLACE FUNCTION tsql_round_away(v double precision, digits int) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(v::numeric, digits)::float8 $$;

-- ---- date-times -------------------------------------------------------------------------

-- The date-time a text holds (the stored form, yyyymmdd, or the program's m/d/y [time]), or NULL.
CREATE OR REPLACE FUNCTION tsql_parse_dt(v text) RETURNS tsql_dt
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    m text[];
    y int;
    h int;
    frac text;
    r tsql_dt;
BEGIN
    m := regexp_match(v, '^ *(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3})\d*)?)?)? *$');
    IF m IS NOT NULL THEN
        y := m[1]::int;
        frac := coalesce(m[7], '');
        r.t := make_timestamp(y, m[2]::int, m[3]::int, coalesce(m[4], '0')::int, coalesce(m[5], '0')::int,
                              coalesce(m[6], '0')::int + (CASE WHEN frac = '' THEN 0 ELSE rpad(frac, 3, '0')::int END) / 1000.0);
        r.frac := length(frac);
    ELSE
        m := regexp_match(v, '^ *(\d{4})(\d{2})(\d{2}) *$');
        IF m IS NOT NULL THEN
            r.t := make_timestamp(m[1]::int, m[2]::int, m[3]::int, 0, 0, 0);
            r.frac := 0;
        ELSE
            m := regexp_match(v, '^ *(\d{1,2})/(\d{1,2})/(\d{4}|\d{2})(?: +(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?(?: *([AaPp][Mm]))?)? *$');
            IF m IS NULL THEN RETURN NULL; END IF;
            y := m[3]::int;
            IF length(m[3]) = 2 THEN y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END; END IF;
            h := coalesce(m[4], '0')::int;
            IF m[8] IS NOT NULL THEN
                IF h < 1 OR h > 12 THEN RETURN NULL; END IF;
                h := h % 12 + CASE WHEN upper(m[8]) = 'PM' THEN 12 ELSE 0 END;
            END IF;
            frac := coalesce(m[7], '');
            r.t := make_timestamp(y, m[1]::int, m[2]::int, h, coalesce(m[5], '0')::int,
                                  coalesce(m[6], '0')::int + (CASE WHEN frac = '' THEN 0 ELSE rpad(frac, 3, '0')::int END) / 1000.0);
            r.frac := length(frac);
        END IF;
    END IF;
    IF y IS NOT NULL AND y < 1 THEN RETURN NULL; END IF;
    IF extract(second FROM r.t) >= 60 THEN RETURN NULL; END IF;
    RETURN r;
EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format OR numeric_value_out_of_range OR invalid_parameter_value THEN
    RETURN NULL;
END $$;

-- A text that is a date-time but not a plain number ("20270105" + 1 is arithmetic).
CREATE OR REPLACE FUNCTION tsql_date_text(v text) RETURNS tsql_dt
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN tsql_try_float(v) IS NULL THEN tsql_parse_dt(v) END
$$;

-- The stored form: yyyy-MM-dd HH:mm:ss, and the fraction of a second where there is one.
CREATE OR REPLACE FUNCTION tsql_stored(d tsql_dt) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    ms int := floor(extract(microseconds FROM d.t) / 1000)::int % 1000;
    digits int := d.frac;
    out text := to_char(d.t, 'YYYY-MM-DD HH24:MI:SS');
BEGIN
    IF digits = 0 AND ms <> 0 THEN digits := 3; END IF;
    IF digits > 0 THEN out := out || '.' || left(lpad(ms::text, 3, '0'), digits); END IF;
    RETURN out;
END $$;

CREATE OR REPLACE FUNCTION tsql_dt_overflow() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION '%', 'Arithmetic overflow error converting expression to data type datetime.'; END $$;

-- A date-time argument: a text (empty is 1 January 1900) or a number of days since 1900.
CREATE OR REPLACE FUNCTION tsql_datearg(v text) RETURNS tsql_dt
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE r tsql_dt;
BEGIN
    IF btrim(v) = '' THEN RETURN ROW('1900-01-01'::timestamp, 0)::tsql_dt; END IF;
    r := tsql_parse_dt(v);
    IF r IS NULL THEN
        RAISE EXCEPTION '%', 'Conversion failed when converting date and/or time from character string.';
    END IF;
    RETURN r;
END $$;

CREATE OR REPLACE FUNCTION tsql_datearg(v double precision) RETURNS tsql_dt
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    whole double precision;
    ms bigint;
BEGIN
    IF v = 'NaN'::float8 OR abs(v) > 3000000 THEN PERFORM tsql_dt_overflow(); END IF;
    whole := floor(v);
    ms := round((v - whole) * 86400000);
    RETURN ROW('1900-01-01'::timestamp + make_interval(days => whole::int) + ms * interval '1 millisecond',
               CASE WHEN ms % 1000 <> 0 THEN 3 ELSE 0 END)::tsql_dt;
EXCEPTION WHEN datetime_field_overflow THEN PERFORM tsql_dt_overflow();
END $$;

CREATE OR REPLACE FUNCTION tsql_add_days(d tsql_dt, days double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE r tsql_dt := d;
BEGIN
    IF NOT (abs(days) < 3700000) THEN
        RAISE EXCEPTION '%', 'Arithmetic overflow error converting expression to data type datetime.';
    END IF;
    r.t := d.t + round(days * 86400000) * interval '1 millisecond';
    IF extract(year FROM r.t) < 1753 OR extract(year FROM r.t) > 9999 THEN PERFORM tsql_dt_overflow(); END IF;
    RETURN tsql_stored(r);
END $$;

CREATE OR REPLACE FUNCTION tsql_getdate() RETURNS datetime
LANGUAGE sql STABLE AS $$ SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')::datetime $$;

-- ---- + and - ----------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION tsql_add(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION tsql_sub(a text, b text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN RAISE EXCEPTION '%', 'Operand data type varchar is invalid for subtract operator.'; END $$;

CREATE OR REPLACE FUNCTION tsql_add(a bigint, b bigint) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN RETURN a + b;
EXCEPTION WHEN numeric_value_out_of_range THEN
    RAISE EXCEPTION '%', 'Arithmetic overflow error converting expression to data type bigint.';
END $$;
CREATE OR REPLACE FUNCTION tsql_sub(a bigint, b bigint) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN RETURN a - b;
EXCEPTION WHEN numeric_value_out_of_range THEN
    RAISE EXCEPTION '%', 'Arithmetic overflow error converting expression to data type bigint.';
END $$;
CREATE OR REPLACE FUNCTION tsql_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION tsql_sub(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a - b $$;
CREATE OR REPLACE FUNCTION tsql_add(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION tsql_sub(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a - b $$;

-- A text beside a number is a number of the same kind; a stored date-time column beside a number
-- moves by that many days (a text holding a date-time is one only where its type says so).
CREATE OR REPLACE FUNCTION tsql_add(a datetime, b double precision) RETURNS datetime
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN tsql_date_text(a) IS NULL THEN tsql_float_of(a)::text ELSE tsql_add_days(tsql_date_text(a), b) END::datetime
$$;
CREATE OR REPLACE FUNCTION tsql_sub(a datetime, b double precision) RETURNS datetime
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_add(a, -b) $$;

DO $$
DECLARE
    nums text[] := ARRAY['integer', 'bigint', 'numeric', 'double precision'];
    x text;
    y text;
    rx text;
    ry text;
    r text;
    op text;
BEGIN
    FOREACH op IN ARRAY ARRAY['add', 'sub'] LOOP
        FOREACH x IN ARRAY nums LOOP
            rx := CASE x WHEN 'integer' THEN 'bigint' ELSE x END;
            -- number and number: the wider kind
            FOREACH y IN ARRAY nums LOOP
                ry := CASE y WHEN 'integer' THEN 'bigint' ELSE y END;
                r := CASE WHEN 'double precision' IN (rx, ry) THEN 'double precision'
                          WHEN 'numeric' IN (rx, ry) THEN 'numeric' ELSE 'bigint' END;
                IF x <> r OR y <> r THEN
                    EXECUTE format('CREATE OR REPLACE FUNCTION tsql_%s(a %s, b %s) RETURNS %s LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_%s(a::%s, b::%s) $f$',
                                   op, x, y, r, op, r, r);
                END IF;
            END LOOP;
            -- text and number: the text read as the number's kind
            EXECUTE format('CREATE OR REPLACE FUNCTION tsql_%s(a text, b %s) RETURNS %s LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_%s(%s, b::%s) $f$',
                           op, x, rx, op,
                           CASE rx WHEN 'bigint' THEN 'tsql_int_of(a)' WHEN 'numeric' THEN 'tsql_float_of(a)::numeric' ELSE 'tsql_float_of(a)' END, rx);
            EXECUTE format('CREATE OR REPLACE FUNCTION tsql_%s(a %s, b text) RETURNS %s LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_%s(a::%s, %s) $f$',
                           op, x, rx, op, rx,
                           CASE rx WHEN 'bigint' THEN 'tsql_int_of(b)' WHEN 'numeric' THEN 'tsql_float_of(b)::numeric' ELSE 'tsql_float_of(b)' END);
            IF x <> 'double precision' THEN
                EXECUTE format('CREATE OR REPLACE FUNCTION tsql_%s(a datetime, b %s) RETURNS datetime LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_%s(a, b::float8) $f$',
                               op, x, op);
            END IF;
        END LOOP;
    END LOOP;
    FOREACH x IN ARRAY nums LOOP
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_add(a %s, b datetime) RETURNS datetime LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_add(b, a::float8) $f$', x);
    END LOOP;
END $$;

-- ---- conversions ------------------------------------------------------------------------

-- A date-time in one of the server's conversion styles.
CREATE OR REPLACE FUNCTION tsql_style(d tsql_dt, style int) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    t timestamp := d.t;
    iso text := to_char(t, 'YYYY-MM-DD');
    tm text := to_char(t, 'HH24:MI:SS');
BEGIN
    RETURN CASE
        WHEN style IN (0, 100) THEN to_char(t, 'Mon') || ' ' || lpad(extract(day FROM t)::int::text, 2) || ' ' || to_char(t, 'YYYY') || ' '
                                    || lpad(to_char(t, 'FMHH12'), 2) || ':' || to_char(t, 'MI') || to_char(t, 'AM')
        WHEN style = 1 THEN to_char(t, 'MM/DD/YY')
        WHEN style = 101 THEN to_char(t, 'MM/DD/YYYY')
        WHEN style = 3 THEN to_char(t, 'DD/MM/YY')
        WHEN style = 103 THEN to_char(t, 'DD/MM/YYYY')
        WHEN style = 6 THEN to_char(t, 'DD Mon YY')
        WHEN style = 106 THEN to_char(t, 'DD Mon YYYY')
        WHEN style IN (8, 108) THEN tm
        WHEN style = 12 THEN to_char(t, 'YYMMDD')
        WHEN style = 112 THEN to_char(t, 'YYYYMMDD')
        WHEN style IN (20, 120) THEN iso || ' ' || tm
        WHEN style IN (21, 121) THEN iso || ' ' || tm || '.' || to_char(t, 'MS')
        WHEN style = 23 THEN iso
    END;
END $$;

CREATE OR REPLACE FUNCTION tsql_fit(s text, length int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN length < 0 THEN s WHEN pad <> 0 THEN rpad(s, length) ELSE left(s, length) END
$$;

-- tsql_varchar(value, length (-1 = max), style or NULL, pad)
CREATE OR REPLACE FUNCTION tsql_varchar(v text, length int, style int, pad int) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    out text := v;
    d tsql_dt;
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    -- the server keeps date-times as text: a style applies to a text that holds one
    IF style IS NOT NULL THEN
        d := tsql_date_text(v);
        IF d IS NOT NULL THEN
            out := tsql_style(d, style);
            IF out IS NULL THEN
                RAISE EXCEPTION '%', format('%s is not a valid style number when converting from datetime to a character string.', style);
            END IF;
        END IF;
    END IF;
    RETURN tsql_fit(out, length, pad);
END $$;

CREATE OR REPLACE FUNCTION tsql_varchar(v bigint, length int, style int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    -- a whole number that does not fit is written as one asterisk
    SELECT CASE WHEN v IS NULL THEN NULL
                WHEN length >= 0 AND length(v::text) > length THEN tsql_fit('*', length, pad)
                ELSE tsql_fit(v::text, length, pad) END
$$;
CREATE OR REPLACE FUNCTION tsql_varchar(v integer, length int, style int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_varchar(v::bigint, length, style, pad) $$;
CREATE OR REPLACE FUNCTION tsql_varchar(v double precision, length int, style int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_fit(tsql_numtext(v), length, pad) $$;
CREATE OR REPLACE FUNCTION tsql_varchar(v numeric, length int, style int, pad int) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT tsql_fit(tsql_astext(v), length, pad) $$;

CREATE OR REPLACE FUNCTION tsql_int(v text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_int_of(v) $$;
CREATE OR REPLACE FUNCTION tsql_int(v bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_int(v integer) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::bigint $$;
CREATE OR REPLACE FUNCTION tsql_int(v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_trunc(v) $$;
CREATE OR REPLACE FUNCTION tsql_int(v numeric) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_trunc(v::float8) $$;

CREATE OR REPLACE FUNCTION tsql_decimal(v double precision, scale int) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(v::numeric, least(greatest(scale, 0), 38)) $$;
CREATE OR REPLACE FUNCTION tsql_decimal(v numeric, scale int) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_decimal(v::float8, scale) $$;
CREATE OR REPLACE FUNCTION tsql_decimal(v bigint, scale int) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::numeric $$;
CREATE OR REPLACE FUNCTION tsql_decimal(v integer, scale int) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::numeric $$;
CREATE OR REPLACE FUNCTION tsql_decimal(v text, scale int) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE s text := btrim(v, E' \t\n\r\f\v');
BEGIN
    IF s !~ '^[+-]?(\d+\.?\d*|\.\d+)$' THEN RAISE EXCEPTION '%', 'Error converting data type varchar to numeric.'; END IF;
    RETURN tsql_decimal(s::float8, scale);
END $$;

CREATE OR REPLACE FUNCTION tsql_float(v text) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_float_of(v) $$;
CREATE OR REPLACE FUNCTION tsql_float(v double precision) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v $$;
CREATE OR REPLACE FUNCTION tsql_float(v bigint) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::float8 $$;
CREATE OR REPLACE FUNCTION tsql_float(v integer) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::float8 $$;
CREATE OR REPLACE FUNCTION tsql_float(v numeric) RETURNS double precision LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT v::float8 $$;

-- tsql_datetime(value, dateOnly)
CREATE OR REPLACE FUNCTION tsql_datetime_of(d tsql_dt, date_only int) RETURNS datetime
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT tsql_stored(CASE WHEN date_only <> 0 THEN ROW(date_trunc('day', d.t), 0)::tsql_dt ELSE d END)::datetime
$$;
CREATE OR REPLACE FUNCTION tsql_datetime(v text, date_only int) RETURNS datetime
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datetime_of(tsql_datearg(v), date_only) $$;
CREATE OR REPLACE FUNCTION tsql_datetime(v double precision, date_only int) RETURNS datetime
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datetime_of(tsql_datearg(v), date_only) $$;

-- ---- date functions ---------------------------------------------------------------------

CREATE OR REPLACE FUNCTION tsql_part_of(part text, d tsql_dt) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE t timestamp := d.t;
BEGIN
    CASE part
    WHEN 'year' THEN RETURN extract(year FROM t);
    WHEN 'quarter' THEN RETURN extract(quarter FROM t);
    WHEN 'month' THEN RETURN extract(month FROM t);
    WHEN 'dayofyear' THEN RETURN extract(doy FROM t);
    WHEN 'day' THEN RETURN extract(day FROM t);
    WHEN 'week' THEN RETURN (extract(doy FROM t)::int - 1 + extract(dow FROM date_trunc('year', t))::int) / 7 + 1;
    WHEN 'weekday' THEN RETURN extract(dow FROM t) + 1;
    WHEN 'hour' THEN RETURN extract(hour FROM t);
    WHEN 'minute' THEN RETURN extract(minute FROM t);
    WHEN 'second' THEN RETURN floor(extract(second FROM t));
    WHEN 'millisecond' THEN RETURN floor(extract(milliseconds FROM t))::bigint % 1000;
    ELSE RAISE EXCEPTION '%', format('''%s'' is not a recognized datepart option.', part);
    END CASE;
END $$;

CREATE OR REPLACE FUNCTION tsql_datepart(part text, v text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_part_of(part, tsql_datearg(v)) $$;
CREATE OR REPLACE FUNCTION tsql_datepart(part text, v double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_part_of(part, tsql_datearg(v)) $$;

CREATE OR REPLACE FUNCTION tsql_name_of(part text, d tsql_dt) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE part WHEN 'month' THEN to_char(d.t, 'FMMonth') WHEN 'weekday' THEN to_char(d.t, 'FMDay')
                ELSE tsql_part_of(part, d)::text END
$$;
CREATE OR REPLACE FUNCTION tsql_datename(part text, v text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_name_of(part, tsql_datearg(v)) $$;
CREATE OR REPLACE FUNCTION tsql_datename(part text, v double precision) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_name_of(part, tsql_datearg(v)) $$;

CREATE OR REPLACE FUNCTION tsql_dateadd_of(part text, n bigint, d tsql_dt) RETURNS datetime
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE r tsql_dt := d;
BEGIN
    -- the server counts in int: a larger number, or one that leaves the dates, is an overflow
    IF n < -2147483648 OR n > 2147483647 OR (part = 'quarter' AND abs(n) > 715827882) THEN
        RAISE EXCEPTION '%', 'Adding a value to a ''datetime'' column caused an overflow.';
    END IF;
    BEGIN
        r.t := CASE part
            WHEN 'year' THEN d.t + make_interval(years => n::int)
            WHEN 'quarter' THEN d.t + make_interval(months => n::int * 3)
            WHEN 'month' THEN d.t + make_interval(months => n::int)
            WHEN 'day' THEN d.t + make_interval(days => n::int)
            WHEN 'week' THEN d.t + make_interval(days => n::int * 7)
            WHEN 'hour' THEN d.t + n * interval '1 hour'
            WHEN 'minute' THEN d.t + n * interval '1 minute'
            WHEN 'second' THEN d.t + n * interval '1 second'
            WHEN 'millisecond' THEN d.t + n * interval '1 millisecond'
        END;
    EXCEPTION WHEN datetime_field_overflow OR numeric_value_out_of_range OR interval_field_overflow THEN
        RAISE EXCEPTION '%', 'Adding a value to a ''datetime'' column caused an overflow.';
    END;
    IF r.t IS NULL THEN RAISE EXCEPTION '%', format('''%s'' is not a recognized dateadd option.', part); END IF;
    IF extract(year FROM r.t) < 1753 OR extract(year FROM r.t) > 9999 THEN
        RAISE EXCEPTION '%', 'Adding a value to a ''datetime'' column caused an overflow.';
    END IF;
    RETURN tsql_stored(r)::datetime;
END $$;

CREATE OR REPLACE FUNCTION tsql_datediff_of(part text, a tsql_dt, b tsql_dt) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    ja bigint := to_char(a.t, 'J')::bigint;
    jb bigint := to_char(b.t, 'J')::bigint;
    msa bigint := ja * 86400000 + floor(extract(epoch FROM a.t - date_trunc('day', a.t)) * 1000)::bigint;
    msb bigint := jb * 86400000 + floor(extract(epoch FROM b.t - date_trunc('day', b.t)) * 1000)::bigint;
BEGIN
    CASE part
    WHEN 'year' THEN RETURN extract(year FROM b.t) - extract(year FROM a.t);
    WHEN 'quarter' THEN RETURN (extract(year FROM b.t) * 4 + extract(quarter FROM b.t)) - (extract(year FROM a.t) * 4 + extract(quarter FROM a.t));
    WHEN 'month' THEN RETURN (extract(year FROM b.t) * 12 + extract(month FROM b.t)) - (extract(year FROM a.t) * 12 + extract(month FROM a.t));
    WHEN 'day' THEN RETURN jb - ja;
    WHEN 'week' THEN RETURN floor((jb + 1) / 7.0) - floor((ja + 1) / 7.0);
    WHEN 'hour' THEN RETURN floor(msb / 3600000.0) - floor(msa / 3600000.0);
    WHEN 'minute' THEN RETURN floor(msb / 60000.0) - floor(msa / 60000.0);
    WHEN 'second' THEN RETURN floor(msb / 1000.0) - floor(msa / 1000.0);
    WHEN 'millisecond' THEN RETURN msb - msa;
    ELSE RAISE EXCEPTION '%', format('''%s'' is not a recognized datediff option.', part);
    END CASE;
END $$;

CREATE OR REPLACE FUNCTION tsql_datediff(part text, a text, b text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datediff_of(part, tsql_datearg(a), tsql_datearg(b)) $$;
CREATE OR REPLACE FUNCTION tsql_datediff(part text, a double precision, b text) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datediff_of(part, tsql_datearg(a), tsql_datearg(b)) $$;
CREATE OR REPLACE FUNCTION tsql_datediff(part text, a text, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datediff_of(part, tsql_datearg(a), tsql_datearg(b)) $$;
CREATE OR REPLACE FUNCTION tsql_datediff(part text, a double precision, b double precision) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_datediff_of(part, tsql_datearg(a), tsql_datearg(b)) $$;

-- ---- text functions ---------------------------------------------------------------------

-- A length argument: negative (or a text that is no whole number) is refused.
CREATE OR REPLACE FUNCTION tsql_length_arg(n bigint, fn text) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF n IS NULL OR n < 0 THEN RAISE EXCEPTION '%', format('Invalid length parameter passed to the %s function.', fn); END IF;
    RETURN n;
END $$;

CREATE OR REPLACE FUNCTION tsql_left_of(s text, n bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT left(s, least(tsql_length_arg(n, 'left'), 2147483647)::int) $$;
CREATE OR REPLACE FUNCTION tsql_right_of(s text, n bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT right(s, least(tsql_length_arg(n, 'right'), 2147483647)::int) $$;

CREATE OR REPLACE FUNCTION tsql_substring_of(s text, start bigint, length bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    n bigint := tsql_length_arg(length, 'substring');
    from_ bigint := greatest(start, 1);
    to_ numeric := start::numeric + n;  -- one past the last position
BEGIN
    IF to_ <= from_ THEN RETURN ''; END IF;
    IF from_ > 2147483647 THEN RETURN ''; END IF;
    RETURN substr(s, from_::int, least(to_ - from_, 2147483647)::int);
END $$;

CREATE OR REPLACE FUNCTION tsql_replace_of(s text, find text, repl text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    -- letters found without regard to case, as the database compares them
    SELECT CASE WHEN find = '' THEN s
                ELSE regexp_replace(s, regexp_replace(find, '([^[:alnum:]])', '\\\1', 'g'),
                                    replace(repl, '\', '\\'), 'gi') END
$$;

CREATE OR REPLACE FUNCTION tsql_charindex_of(find text, s text, start bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN find = '' THEN 0
                WHEN greatest(start, 1) > length(s) + 1 THEN 0
                ELSE coalesce(nullif(strpos(lower(substr(s, greatest(start, 1)::int)), lower(find)), 0) + greatest(start, 1) - 1, 0) END
$$;

-- Str(number, length = 10, decimals = 0): right-aligned, asterisks when it does not fit.
CREATE OR REPLACE FUNCTION tsql_str_of(v double precision, length bigint, decimals bigint) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    d int := least(greatest(decimals, 0), 16);
    s text;
BEGIN
    IF length <= 0 OR length > 8000 THEN RETURN NULL; END IF;
    s := round(v::numeric, d)::text;
    IF length(s) > length THEN
        d := greatest(0, d - (length(s) - length)::int);
        s := round(v::numeric, d)::text;
    END IF;
    IF length(s) > length THEN s := repeat('*', length::int); END IF;
    RETURN lpad(s, length::int);
END $$;

CREATE OR REPLACE FUNCTION tsql_round_of(v double precision, digits bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_round_away(v, least(greatest(digits, -38), 38)::int) $$;
CREATE OR REPLACE FUNCTION tsql_round(v bigint, digits bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN digits >= 0 THEN v ELSE tsql_trunc(tsql_round_away(v::float8, greatest(digits, -38)::int), 'bigint') END
$$;
CREATE OR REPLACE FUNCTION tsql_round(v integer, digits bigint) RETURNS bigint
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_round(v::bigint, digits) $$;
CREATE OR REPLACE FUNCTION tsql_round(v double precision, digits bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_round_of(v, digits) $$;
CREATE OR REPLACE FUNCTION tsql_round(v numeric, digits bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_round_of(v::float8, digits) $$;
CREATE OR REPLACE FUNCTION tsql_round(v text, digits bigint) RETURNS double precision
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT tsql_round_of(tsql_float_of(v), digits) $$;

-- The overloads of the text functions for every kind of value: a number is written out first.
DO $$
DECLARE
    kinds text[] := ARRAY['text', 'integer', 'bigint', 'numeric', 'double precision'];
    nums text[] := ARRAY['integer', 'bigint', 'numeric', 'double precision'];
    x text;
    y text;
    len text;
    num text;
BEGIN
    FOREACH x IN ARRAY kinds LOOP
        num := CASE x WHEN 'text' THEN 'tsql_float_of(v)' ELSE 'v::float8' END;
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_upper(v %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT upper(tsql_astext(v)) $f$', x);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_lower(v %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT lower(tsql_astext(v)) $f$', x);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_replace(s %s, find text, repl text) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_replace_of(tsql_astext(s), find, repl) $f$', x);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_charindex(find text, s %s) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_charindex_of(find, tsql_astext(s), 1) $f$', x);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_charindex(find text, s %s, start bigint) RETURNS bigint LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_charindex_of(find, tsql_astext(s), start) $f$', x);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_str(v %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_str_of(%s, 10, 0) $f$', x, num);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_str(v %s, length bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_str_of(%s, length, 0) $f$', x, num);
        EXECUTE format('CREATE OR REPLACE FUNCTION tsql_str(v %s, length bigint, decimals bigint) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_str_of(%s, length, decimals) $f$', x, num);
        FOREACH y IN ARRAY kinds LOOP
            -- a length: a number truncated, a text read as a whole number (none is refused)
            len := CASE y WHEN 'text' THEN 'coalesce(tsql_try_int(n), -1)' WHEN 'integer' THEN 'n' WHEN 'bigint' THEN 'n' ELSE 'tsql_trunc(n::float8)' END;
            EXECUTE format('CREATE OR REPLACE FUNCTION tsql_left(s %s, n %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_left_of(tsql_astext(s), %s) $f$', x, y, len);
            EXECUTE format('CREATE OR REPLACE FUNCTION tsql_right(s %s, n %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_right_of(tsql_astext(s), %s) $f$', x, y, len);
            -- DateAdd's number: truncated, or a text read as a whole number; the date-time a text or a day number
            IF x IN ('text', 'double precision') THEN
                EXECUTE format('CREATE OR REPLACE FUNCTION tsql_dateadd(part text, n %s, d %s) RETURNS datetime LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_dateadd_of(part, %s, tsql_datearg(d)) $f$',
                               y, x, CASE y WHEN 'text' THEN 'tsql_int_of(n)' WHEN 'integer' THEN 'n' WHEN 'bigint' THEN 'n' ELSE 'tsql_trunc(n::float8)' END);
            END IF;
            EXECUTE format('CREATE OR REPLACE FUNCTION tsql_substring(s %s, start bigint, n %s) RETURNS text LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT tsql_substring_of(tsql_astext(s), start, %s) $f$', x, y, len);
        END LOOP;
    END LOOP;
END $$;

-- SQLite's printf for the formats statements write: %d, %s, %f with flags, width and
-- precision (%05d, %-10s, %.2f), and %%. The values after the format are of one kind (numbers,
-- or texts).
CREATE OR REPLACE FUNCTION printf(fmt text, VARIADIC args anycompatiblearray) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    out text := '';
    m text[];
    rest text := fmt;
    k int := 1;
    piece text;
    width int;
    v text;
BEGIN
    IF fmt IS NULL THEN RETURN NULL; END IF;
    LOOP
        m := regexp_match(rest, '^(.*?)%([-0]*)(\d*)(?:\.(\d+))?([dsf%])(.*)$', 's');
        IF m IS NULL THEN RETURN out || rest; END IF;
        out := out || m[1];
        rest := m[6];
        IF m[5] = '%' THEN out := out || '%'; CONTINUE; END IF;
        v := args[k]::text;
        k := k + 1;
        piece := CASE m[5]
            WHEN 'd' THEN coalesce(trunc(v::numeric)::text, '0')
            WHEN 'f' THEN coalesce(round(v::numeric, coalesce(m[4], '6')::int)::text, '')
            ELSE coalesce(CASE WHEN m[4] IS NULL THEN v ELSE left(v, m[4]::int) END, '') END;
        width := coalesce(nullif(m[3], '')::int, 0);
        IF length(piece) < width THEN
            IF position('-' IN m[2]) > 0 THEN piece := rpad(piece, width);
            ELSIF position('0' IN m[2]) > 0 AND m[5] <> 's' THEN
                piece := CASE WHEN left(piece, 1) = '-' THEN '-' || lpad(substr(piece, 2), width - 1, '0') ELSE lpad(piece, width, '0') END;
            ELSE piece := lpad(piece, width);
            END IF;
        END IF;
        out := out || piece;
    END LOOP;
END $$;
CREATE OR REPLACE FUNCTION printf(fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT printf(fmt, VARIADIC '{}'::text[]) $$;
)sql";

} // namespace

// Each call decodes the UTF-8 text into a new QString. The script holds DO blocks and
// dollar-quoted bodies whose inner semicolons belong to a single statement. It therefore has to
// reach the server whole, or be split by a parser that knows dollar quotes; cutting it at every
// semicolon would break those bodies. Every function is made with CREATE OR REPLACE, so a later
// run replaces existing bodies in place. A changed argument list adds a new overload beside the
// old one, and a changed result type of an existing function makes the statement fail.
QString TsqlFunctionsScript() { return QString::fromUtf8(kTsqlFunctions); }

} // namespace tallora::server::pg
