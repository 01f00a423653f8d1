#pragma once
#include "platform/db/RowSet.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace tallora {

// Cursor and lock types as the program names them; with the client-side cursor every
// recordset is a snapshot, so they are kept only for the record.
enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };
enum ObjectState { adStateClosed = 0, adStateOpen = 1 };

// One column of the current row. A NULL reads as "" or 0.
class Field {
public:
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}
    const QString& Name() const { return m_name; }
    const QVariant& Value() const { return m_value; }
    bool IsNull() const { return m_value.isNull(); }
    QString Text() const;             // date-times as "MM/dd/yyyy" or "MM/dd/yyyy HH:mm:ss"
    static QString TextOf(const QVariant& value);   // Text() of a field holding `value`
    int Int() const;
    qint64 Int64() const;
    double Double() const;
    QDateTime DateTime() const;       // invalid when NULL or not a date-time
    operator QString() const { return Text(); }

private:
    QString m_name;
    QVariant m_value;
};

// A client-side snapshot of a query's rows with the ADO cursor vocabulary.
class Recordset {
public:
    Recordset() = default;
    explicit Recordset(RowSet rows);

    int State() const { return m_open ? adStateOpen : adStateClosed; }
    void Close();

    bool EOF_() const { return !m_open || m_pos >= count(); }
    bool BOF() const { return !m_open || m_pos < 0 || count() == 0; }
    // EOF is a macro in <cstdio>; EOF_() is the same test under a usable name.
    bool AtEnd() const { return EOF_(); }
    void MoveFirst() { m_pos = 0; }
    void MoveNext() { if (m_pos < count()) ++m_pos; }
    void MovePrevious() { if (m_pos >= 0) --m_pos; }
    void MoveLast() { m_pos = count() - 1; }
    int RecordCount() const { return m_open ? count() : -1; }
    int AbsolutePosition() const { return m_pos + 1; }

    int FieldCount() const { return static_cast<int>(m_set.columns.size()); }
    QStringList FieldNames() const { return m_set.columns; }
    bool IsDateColumn(int index) const;
    bool HasField(const QString& name) const { return indexOf(name) >= 0; }
    // Column of the current row by name (without regard to case) or by index;
    // an unknown name or a read past the end throws DbError as ADO does.
    Field Fields(const QString& name) const;
    Field Fields(int index) const;
    // Fields(index).Text(), without making the field.
    QString TextAt(int index) const;
    Field operator[](const QString& name) const { return Fields(name); }

    // The whole snapshot, for binding to a grid (which copies it); packed rows are turned into
    // values first.
    const RowSet& Rows() const;
    // The whole snapshot as it came (its rows perhaps packed), taken out: the recordset is closed.
    RowSet TakeRows();

private:
    int count() const { return static_cast<int>(m_set.RowCount()); }
    int indexOf(const QString& name) const;
    void CheckCell(int index) const;   // throws DbError as Fields(index) does
    mutable RowSet m_set;   // packed rows are unpacked when Rows() is asked for
    int m_pos = 0;
    bool m_open = false;
};

using RecordsetPtr = std::shared_ptr<Recordset>;

} // namespace tallora
