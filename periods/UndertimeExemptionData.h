#pragma once
#include "platform/db/ListSave.h"
// The undertime exemption periods: spans of date and time during which the server's procedures
// count no undertime. A period is found by its start and end together. Widget-free.
#include "platform/db/Connection.h"
#include "platform/db/LoadedRows.h"
#include <map>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tallora {

struct ExemptionPeriod {
    QDateTime start;
    QDateTime end;
    bool operator==(const ExemptionPeriod&) const = default;
};

// Which end of a new period falls in a listed one (periods are half-open: one that ends when
// the other starts does not conflict).
enum class ExemptionOverlap { None, From, To, Both };

// The first conflict of the period `from` - `to` with the listed periods; `edited`, the period
// being changed, is left out.
ExemptionOverlap FindOverlap(const std::vector<ExemptionPeriod>& listed, const QDateTime& from, const QDateTime& to,
                             const std::optional<ExemptionPeriod>& edited);

// A period of the list as the server writes it: "mm/dd/yyyy hh:mm" texts and the remark.
struct ListedExemption {
    QString start;
    QString end;
    QString remarks;
};

class UndertimeExemptionData {
public:
    explicit UndertimeExemptionData(Connection& cn) : m_cn(cn) {}
    UndertimeExemptionData();   // on the program's connection

    // Every period, latest start first. Each period's stored row is kept as loaded, for its
    // change and deletion; that of `editing` (the period whose change is on the screen) stays
    // as it was loaded before.
    static QString ListText();
    std::vector<ListedExemption> List(const std::optional<ExemptionPeriod>& editing = std::nullopt);

    // What a save found: written; the period changed no longer stored as it was listed (`row`
    // says whether another user deleted it or which columns he changed; a period the list never
    // showed reads as deleted); or the first conflict with the periods stored when it ran.
    // Nothing is written but in the first case.
    struct Saved {
        bool written = false;
        RowSaved row;
        ExemptionOverlap overlap = ExemptionOverlap::None;
        bool Stale() const { return row.Stale(); }
    };
    // The columns as the screen names them, for the messages.
    static inline const FieldLabels kFields{
        {"DateStart", "Date From"}, {"DateEnd", "Date To"}, {"Remarks", "Remarks"}};

    static QString InsertText(const ExemptionPeriod& p, const QString& remarks);
    static QString UpdateText(const ExemptionPeriod& p, const QString& remarks, const ExemptionPeriod& key);
    static QString DeleteText(const ExemptionPeriod& key);
    // Adds the period when it overlaps none stored, checked in its transaction.
    Saved Insert(const ExemptionPeriod& p, const QString& remarks);
    // Changes the listed period `key` while it is stored as List() loaded it (whole, its remarks
    // too) and the new one overlaps no other period stored, both checked in its transaction.
    Saved Update(const ExemptionPeriod& p, const QString& remarks, const ExemptionPeriod& key);
    // Deletes the period when it is stored as listed; when another user deleted or changed it
    // meanwhile nothing is sent and the result says what he did.
    RowSaved Delete(const ExemptionPeriod& key);

private:
    LoadedRow Loaded(const ExemptionPeriod& key) const;
    std::vector<ExemptionPeriod> StoredPeriods();
    Connection& m_cn;
    std::map<QString, LoadedRow> m_loaded;   // by start and end
};

}   // namespace tallora
