#pragma once
// The two employee lists that the finalisation of processing reads: the employees exempted
// from punching and the employees without holiday privilege. Each is loaded whole; a save
// stores the employees added and removes the ones removed, nothing else. Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include <QString>
#include <vector>

namespace tallora {

// What tells the two lists apart.
struct ExemptionListKind {
    const char* heading;         // the screen's heading label
    const char* table;           // the stored list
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

    // A list as a picture of rows by employee number, for the save's comparisons; rows without
    // an employee number are no employee and are left out.
    static LoadedRows Picture(const std::vector<ListedEmployee>& rows);
    LoadedRows Stored();

    // What the user did to the list: the employees added and removed.
    static RowsChange Edits(const LoadedRows& loaded, const std::vector<ListedEmployee>& rows);
    // The commands of a save: the employees removed deleted one by one, the ones added saved, in
    // the list's order.
    QStringList SaveCalls(const RowsChange& edits, const std::vector<ListedEmployee>& rows) const;
    // Stores what differs between `loaded` (the list as shown at its load or last save) and
    // `rows`, in one transaction that first reads the list again: when another user added or
    // removed one of the employees this save adds or removes, nothing is written and that
    // change comes back. None(): written (or nothing to write: see `edits`).
    RowsChange Save(const LoadedRows& loaded, const std::vector<ListedEmployee>& rows);

private:
    Connection& m_cn;
    const ExemptionListKind& m_kind;
};

}   // namespace tallora
