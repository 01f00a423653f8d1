#pragma once
// The departments' cut-offs and the posting of their schedules as the cut-off screen reads and
// writes them. A cut-off is addressed by a department, a section and a scope: "1" the department
// as a whole, "2" the department's section. Widget-free.
#include "core/DepartmentCutOff.h"
#include "platform/db/Connection.h"
#include "platform/db/ListSave.h"
#include "platform/db/LoadedRows.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace tallora {

enum class PostingStatus { Unknown, AllPosted, NotAllPosted };

class CutOffData {
public:
    explicit CutOffData(Connection& cn) : m_cn(cn) {}
    CutOffData();   // on the program's connection

    // The cut-off as stored (core/DepartmentCutOff.h reads it for every area); its stored row is
    // kept as loaded, for its save.
    std::optional<CutOff> Load(const QString& department, const QString& section, const QString& scope);

    static QString StatusText(const QString& department, const QString& section, const CutOff& c, const QString& scope);
    PostingStatus Status(const QString& department, const QString& section, const CutOff& c, const QString& scope);

    // An empty department stands for every department.
    static QString SaveText(const QString& department, const QString& section, const CutOff& c);
    static QString PostText(const QString& department, const QString& section, const CutOff& c, bool post);
    void Save(const QString& department, const QString& section, const CutOff& c)
    {
        m_cn.Execute(SaveText(department, section, c));
    }
    // Whether the cut-off of the department (and section: empty for the department as a whole)
    // was loaded, that is shown: only such a cut-off is saved.
    bool Shown(const QString& department, const QString& section) const;
    // Saves one department's (or section's) cut-off when its row is stored as Load() read it
    // (none stored then: none now); nothing is sent when another user changed, deleted or added
    // it since (the result says which). A cut-off never loaded is never saved (std::logic_error):
    // its row is shown first (Shown()).
    RowSaved SaveLoaded(const QString& department, const QString& section, const CutOff& c);
    static inline const FieldLabels kFields{{"DepartmentCode", "Department"}, {"SectionCode", "Section"},
                                            {"StartDate", "Start Date"},      {"EndDate", "End Date"}};
    // The posting log's row of a posting (or an unposting) by the user.
    static QString PostLogText(const QString& user, const QString& department, const QString& section, const CutOff& c,
                               bool post);
    // Posts (or unposts) the scope's schedules in the range and logs it, in one transaction.
    void Post(const QString& department, const QString& section, const CutOff& c, bool post);

    // Posting (or unposting) every department at once: each department's schedules over its own
    // cut-off, all in one transaction, each logged. The departments without a cut-off ("code
    // description") are left as they are.
    struct EveryDepartment {
        int done = 0;
        QStringList withoutCutOff;
    };
    static QString DepartmentsText();
    EveryDepartment PostEveryDepartment(bool post);

    // Whether the user reaches a department: a code of his own list (exact, after trimming), or
    // any code for a user of level "04".
    static bool UserMayUseDepartment(const QString& code);
    // Whether the user reaches a section of the department: one his access rows name for it, any
    // section of a department he holds whole, or any code for a user of level "04".
    static bool UserMayUseSection(const QString& code, const QString& department);
    // Whether the user's rights cover every department (level "04"): only he posts or unposts
    // them all at once.
    static bool UserCoversAllDepartments();

    // The longest cut-off: its end at most this many days after its start.
    static constexpr int kMaxDays = 31;

private:
    Connection& m_cn;
    std::map<QString, LoadedRow> m_loaded;   // by department and section
};

}   // namespace tallora
