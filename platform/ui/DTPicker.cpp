/*
 * Builds a date box from a QDateTimeEdit and an optional tick box, and keeps an empty state on top
 * of them. Without the tick box, empty is shown by setting the edit to its minimum, kEmptyMarker,
 * which displays as a blank. With the tick box, empty means the box is unticked and the edit is
 * disabled. m_updating marks changes the code makes itself, so the handlers emit Change only for
 * user edits, while setValue and setNull emit it themselves.
 */
#include "platform/ui/DTPicker.h"
#include "platform/db/Clock.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/DateText.h"
#include "platform/ui/KeyCodes.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

namespace tallora {

namespace {
const QDateTime kEmptyMarker(QDate(1752, 9, 14), QTime(0, 0));   // the edit's minimum, shown as ""
}

DTPicker::DTPicker(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("checkBox"));
    m_check->setChecked(true);
    m_check->setVisible(false);
    m_edit = new QDateTimeEdit(this);
    m_edit->setObjectName(QStringLiteral("editor"));
    m_edit->setCalendarPopup(true);
    m_edit->setMinimumDateTime(kEmptyMarker);
    m_edit->setMaximumDate(QDate(9999, 12, 31));
    // The box starts at today's midnight, not empty.
    m_edit->setDateTime(QDateTime(Today(), QTime(0, 0)));
    // Qt shows this text when the value equals the minimum, so the marker appears blank.
    m_edit->setSpecialValueText(QStringLiteral(" "));
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);
    applyFormat();

    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (m_updating)
            return;
        // Without the tick box, a user change away from the marker ends the empty state; with it,
        // only ticking the box does.
        if (m_null && !m_checkBoxShown && m_edit->dateTime() != kEmptyMarker)
            m_null = false;
        ErrorBoundary::Run([this] { emit Change(); });
    });
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        // Unticking empties the box; ticking brings back the date the edit still holds.
        setNullState(!on);
        ErrorBoundary::Run([this] { emit Change(); });
    });
    if (QCalendarWidget* cal = m_edit->calendarWidget())
        connect(cal, &QCalendarWidget::clicked, this, ErrorBoundary::Guarded([this] { emit CloseUp(); }));
    auto* keys = KeyEvents::Watch(m_edit);
    connect(keys, &KeyEvents::KeyDown, this, [this](int& code, int shift) { emit KeyDown(code, shift); });
    connect(keys, &KeyEvents::KeyPress, this, [this](int& ascii) { emit KeyPress(ascii); });
}

QDateTime DTPicker::Value() const
{
    // When empty, the result is an invalid QDateTime, whatever date the edit still shows.
    if (m_null)
        return QDateTime();
    return m_edit->dateTime();
}

// Brings the widgets in line with the empty state under m_updating, so neither handler reacts.
// Without the tick box, only becoming empty moves the edit; leaving empty relies on the caller
// setting a date.
void DTPicker::setNullState(bool null)
{
    m_null = null;
    m_updating = true;
    if (m_checkBoxShown) {
        m_check->setChecked(!null);
        // The edit is enabled only while the box holds a date and the picker itself is enabled.
        m_edit->setEnabled(!null && isEnabled());
    } else if (null) {
        m_edit->setDateTime(kEmptyMarker);
    }
    m_updating = false;
}

void DTPicker::setValue(const QDateTime& value)
{
    if (!value.isValid()) {
        setNull();
        return;
    }
    const bool wasNull = m_null;
    const QDateTime before = m_edit->dateTime();
    m_updating = true;
    m_edit->setDateTime(value);
    m_updating = false;
    setNullState(false);
    // Change fires when the box was empty or the edit's date actually moved, so setting the same
    // date twice emits it once.
    if (wasNull || before != m_edit->dateTime())
        emit Change();
}

void DTPicker::setNull()
{
    if (m_null)
        return;
    setNullState(true);
    emit Change();
}

void DTPicker::setFormat(int format)
{
    m_format = format;
    applyFormat();
}

void DTPicker::setCustomFormat(const QString& format)
{
    m_customFormat = format;
    applyFormat();
}

void DTPicker::setCheckBox(bool shown)
{
    m_checkBoxShown = shown;
    m_check->setVisible(shown);
    const bool null = m_null;
    // Turning the tick box on while empty moves the edit off the marker to today, so the greyed
    // edit shows a real date. The empty state is then applied again for the new mode.
    if (shown && null && m_edit->dateTime() == kEmptyMarker) {
        m_updating = true;
        m_edit->setDateTime(QDateTime(Today(), QTime(0, 0)));
        m_updating = false;
    }
    // The blank special text is needed only while the marker stands for empty.
    m_edit->setSpecialValueText(shown ? QString() : QStringLiteral(" "));
    setNullState(null);
}

QString DTPicker::effectiveFormat() const
{
    switch (m_format) {
    case dtpLongDate: return QStringLiteral("dddd, MMMM dd, yyyy");
    case dtpTime: return QStringLiteral("hh:mm:ss AM/PM");
    // An empty custom format falls back to the short date form.
    case dtpCustom: return m_customFormat.isEmpty() ? QStringLiteral("MM/dd/yyyy") : m_customFormat;
    default: return QStringLiteral("MM/dd/yyyy");
    }
}

QString DTPicker::Text() const
{
    if (m_null)
        return QString();
    QString f = effectiveFormat();
    // tt is spelled out as AM/PM because FormatDate knows only AM/PM and A/P as half-day codes.
    f.replace(QLatin1String("tt"), QLatin1String("AM/PM"));
    return FormatDate(m_edit->dateTime(), f);
}

QString DTPicker::ToQtFormat(const QString& format)
{
    // Qt's codes are ours except for the half-day marker and the 24-hour clock.
    QString f = format;
    // Example: "hh:mm:ss AM/PM" becomes "hh:mm:ss AP".
    f.replace(QLatin1String("AM/PM"), QLatin1String("AP"));
    f.replace(QLatin1String("am/pm"), QLatin1String("ap"));
    f.replace(QLatin1String("tt"), QLatin1String("AP"));
    return f;
}

void DTPicker::applyFormat()
{
    // Keeps any dateTimeChanged the edit emits while it reformats from raising Change.
    m_updating = true;
    m_edit->setDisplayFormat(ToQtFormat(effectiveFormat()));
    m_updating = false;
}

} // namespace tallora
