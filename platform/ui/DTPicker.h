#pragma once
// DTPicker: a date (or date-time) box with a drop-down calendar that can also hold no date.
//
// Format: dtpLongDate ("dddd, MMMM dd, yyyy"), dtpShortDate ("MM/dd/yyyy"), dtpTime
// ("hh:mm:ss AM/PM") or dtpCustom with CustomFormat, written in the program's date codes
// (MM month, dd day, yyyy year, ddd/dddd day name, MMM/MMMM month name, HH 24-hour,
// hh 12-hour with tt, mm minutes after an hour, ss seconds, tt AM/PM).
//
// With CheckBox on, a tick box stands in front of the date: unticked, the box holds no date
// (Value() is invalid, IsNull() true) and the date part is greyed. setNull() empties the box;
// without the tick box an empty box shows no text until a date is set or picked.
//
// Getter/setter style as FlexGrid: Value()/setValue(), Format()/setFormat(),
// CustomFormat()/setCustomFormat(), CheckBox()/setCheckBox(). Events: Change() whenever the
// value (or its emptiness) changes, CloseUp() when the calendar closes, KeyDown/KeyPress.
#include <QDateTime>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

namespace tallora {

enum DTPickerFormat : int { dtpLongDate = 0, dtpShortDate = 1, dtpTime = 2, dtpCustom = 3 };

class DTPicker : public QWidget {
    Q_OBJECT
public:
    explicit DTPicker(QWidget* parent = nullptr);

    QDateTime Value() const;          // invalid when the box holds no date
    QDate Date() const { return Value().date(); }
    bool IsNull() const { return m_null; }
    void setValue(const QDateTime& value);   // an invalid value empties the box
    void setValue(const QDate& date) { setValue(date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime()); }
    void setNull();

    int Format() const { return m_format; }
    void setFormat(int format);
    QString CustomFormat() const { return m_customFormat; }
    void setCustomFormat(const QString& format);
    bool CheckBox() const { return m_checkBoxShown; }
    void setCheckBox(bool shown);

    // The text shown: the value in the box's format, "" when it holds no date.
    QString Text() const;

    // The inner editor, for focus and key handling.
    QDateTimeEdit* editor() const { return m_edit; }

    // A format in the program's date codes turned into the display format of QDateTimeEdit.
    static QString ToQtFormat(const QString& format);

signals:
    void Change();
    void CloseUp();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

private:
    void applyFormat();
    void setNullState(bool null);
    QString effectiveFormat() const;

    QCheckBox* m_check = nullptr;
    QDateTimeEdit* m_edit = nullptr;
    int m_format = dtpShortDate;
    QString m_customFormat;
    bool m_checkBoxShown = false;
    bool m_null = false;
    bool m_updating = false;
};

} // namespace tallora
