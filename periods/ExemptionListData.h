#pragma once
// The two employee lists that the finalisation of processing reads: the employees exempted
// from punching and the employees without holiday privilege. Each is loaded whole and saved
// whole. Widget-free.
#include "platform/db/Connection.h"
#include <QString>
#include <vector>

namespace tallora {

// What tells the two lists apart.
struct ExemptionListKind {
    const char* heading;         // the screen's heading label
    const char* emptying;        // the statement that empties the stored list
    const char* loadProcedure;   // the whole text of the load
    const char* saveProcedure;   // called once per employee: number, name
};
const ExemptionListKind& ExemptedToLogList();
const ExemptionListKind& WithoutHolidayPrivilegeList();

struct ListedEmployee {
    QString empnum;
    QString name;
};

class ExemptionListData {
public:
    ExemptionListData(Connection& cn, const ExemptionListKind& kind) : m_cn(cn), m_kind(kind) {}
    explicit ExemptionListData(const ExemptionListKind& kind);   // on the program's connection

    // The stored list, by employee number ("EMP. NO.", "EMPLOYEE NAME").
    std::vector<ListedEmployee> List();

    // The save calls of a list, one per employee; rows without an employee number are no
    // employee and give none.
    QStringList SaveCalls(const std::vector<ListedEmployee>& rows) const;
    // Replaces the stored list in one transaction: it lands whole or not at all.
    void Save(const std::vector<ListedEmployee>& rows);

private:
    Connection& m_cn;
    const ExemptionListKind& m_kind;
};

}   // namespace tallora
