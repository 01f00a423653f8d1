#pragma once
// The employee a machine number's punches belong to, one rule for every road that turns a
// machine number into an employee (the clock pull, the file import, the uploads, the inquiry).
#include "server/Engine.h"

#include <QHash>
#include <QString>

namespace tallora::server {

// The SQL of the employee of the machine number `machine` (the SQL of the number): its holder,
// and of several holders the first by employee number (a clock cannot tell them apart).
QString PunchOwner(const QString& machine);

// Every machine number's employee as PunchOwner gives it, for a road that looks many up (the file
// import): by each number as the employees' records hold it.
struct Carrier {
    QString empnum, name;
};
QHash<QString, Carrier> Carriers(Engine& db);

} // namespace tallora::server
