#pragma once
// DTR case files (tests/data/dtr/*.json): one case per file, read with QJsonDocument, run
// against the DTR engine and compared cell by cell.

#include "processing/dtr/DtrTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallora::dtrcases {

struct DtrCase {
    QString path;
    QString name;
    DtrSettings settings;
    QList<DtrHoliday> holidays;
    DtrEmployeeInput input;
    std::optional<QList<DtrPunchPair>> expectPairs;  // absent: not checked
    std::optional<QList<QStringList>> expectWork;
    std::optional<QList<QStringList>> expectOvertime;
    // What only the server knows, for the finalisation: with any of them the case runs the whole
    // processing road (the engine, then the rows saved and finalised as Process DTR stores
    // them), and expect.work holds the stored rows.
    bool finalised = false;
    QList<QPair<QString, QString>> undertimeExemptions;   // start, end ("MM/dd/yyyy HH:mm")
    bool exemptedToLog = false;
    bool withoutHolidayPrivilege = false;
    QStringList leaveWithPayCodes;
};

// Reads one case file. Returns false and sets `error` when the file is not a valid case.
bool ReadCase(const QString& path, DtrCase& out, QString& error);

// Runs the case; returns an empty text when it passes, else the first difference.
QString RunCase(const DtrCase& c);

}  // namespace tallora::dtrcases
