#pragma once
// The data of the dated schedule screen, free of widgets: the kit's entry data (employee list,
// departments, types, the employee's schedule rows and overtime filings), the user's cut-off, and
// the texts of the save of one employee's rows.
#include "platform/db/Recordset.h"
#include "entrykit/EntryData.h"
#include "entrykit/EntryTexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tallora {

class Connection;

// One grid row as the save sends it.
struct ScheduleSaveRow {
    QString date, code, timeIn, timeOut, typeCode, remarks, department;
};

class ScheduleEntryData : public EntryData {
public:
    explicit ScheduleEntryData(Connection& cn) : EntryData(cn) {}
    ScheduleEntryData() = default;   // on the program's connection

    // The user's cut-off of the entry mode ("5" or "4"); none when the server gives none.
    std::optional<QDate> CutOff(const QString& mode) const;

    // The texts of the save: the delete of one stored row (by its identity) and one call per row
    // written.
    static QString DeleteRowText(const QString& empnum, const QString& id);
    // Keeps a day posted after its rows were written again.
    static QString PostedText(const QString& empnum, const QString& date);
    static QString SaveCallText(const QString& empnum, const ScheduleSaveRow& row, bool withDepartment,
                                const QString& userId);
};

} // namespace tallora
