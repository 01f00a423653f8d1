#pragma once
// The holiday file as the holiday screen reads and writes it, through the server's three
// holiday procedures. Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/LoadedRows.h"
#include <map>
#include <QDate>
#include <QString>
#include <vector>

namespace tallora {

// One holiday as the screen edits it; every value travels as text.
struct Holiday {
    QString code;
    QString description;
    QString greeting;
    QDate date;
    QString type = QStringLiteral("0");     // "0" legal, "1" special
    QString fixed = QStringLiteral("0");    // "0" falls on its own date only, "1" every year
    QString active = QStringLiteral("1");   // "0" inactive
    bool operator==(const Holiday&) const = default;
};

class HolidayData {
public:
    explicit HolidayData(Connection& cn) : m_cn(cn) {}
    HolidayData();   // on the program's connection

    // The list, every holiday in code order (inactive ones too). Each holiday's stored row is
    // kept as loaded, for its save and delete.
    static QString ListText();   // "sp_GetHolidayFile '', '0'"
    std::vector<Holiday> List();
    // The next free code; "" when the server proposes none.
    QString NewCode();

    // "sp_SaveHolidayFile" followed directly by the eight quoted values; action "0" saves
    // (apostrophes of the description and greeting become back-quotes), "1" deletes (the values
    // as they are).
    static QString SaveText(const Holiday& h);
    static QString DeleteText(const Holiday& h);
    void Save(const Holiday& h) { m_cn.Execute(SaveText(h)); }
    // Saves a new holiday without touching another: inside one transaction (which other
    // timekeepers' saves wait for), a code already on file is refused ("" back), unless it is
    // the code NewCode() proposed, which another timekeeper has since taken: the holiday then
    // gets the next free code. The code it was saved under comes back.
    QString SaveNew(Holiday h, const QString& proposed);
    bool Exists(const QString& code);
    // Saves a listed holiday's changes when it is stored as the list loaded it; nothing is sent
    // when another timekeeper changed or deleted it since (the result says which).
    RowSaved SaveListed(const Holiday& h);
    // Deletes the listed holiday when it is stored as the list loaded it, the same way.
    RowSaved Delete(const Holiday& h);
    // The holiday's row as the list loaded it (a row not stored for a code the list lacked).
    LoadedRow Loaded(const QString& code) const;
    static inline const FieldLabels kFields{{"Code", "Code"},       {"Description", "Description"}, {"Greetings", "Greetings"},
                                            {"Fixed", "Fixed"},     {"HolidayDate", "Date"},        {"HolidayType", "Holiday Type"},
                                            {"Status", "Status"}};

private:
    static QString CallText(const Holiday& h, const QString& description, const QString& greeting, const char* action);
    Connection& m_cn;
    std::map<QString, LoadedRow> m_loaded;
};

}   // namespace tallora
