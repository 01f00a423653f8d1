#pragma once
// " Undertime Exemption": the periods, each from a date and time to a date and time with a
// remark, during which no undertime is counted. Lists them, latest first, and adds, changes and
// deletes one at a time after checking that it is valid and overlaps no listed period.
#include "periods/UndertimeExemptionData.h"
#include "platform/ui/EditScreen.h"

class QLineEdit;
class QPushButton;

namespace tallora {

class FlexGrid;
class MaskEdBox;

class frmUndertimeExemption : public EditScreen {
    Q_OBJECT
public:
    explicit frmUndertimeExemption(QWidget* parent = nullptr);

    void Form_Load();
    void mshlist_Click();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();

    bool IsNewRecord() const { return m_isNewRecord; }

    FlexGrid* mshlist = nullptr;
    QWidget* fraEntry = nullptr;
    MaskEdBox* dtpFrom = nullptr;
    MaskEdBox* dtpTo = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    QStringList BoxTexts() const;
    // The list row of the period shown; -1 when none is shown or listed.
    int RowOfShown() const;
    // A period as a question names it.
    static QString Named(const ExemptionPeriod& p);
    void LoadExemptionPeriods();
    void ShowList();   // m_list into the grid
    bool ValidateExemptionPeriod();
    // Shows the conflict's message; true when there is one.
    bool RefusedOverlap(ExemptionOverlap overlap);
    std::vector<ExemptionPeriod> ListedPeriods() const;
    void Refuse(const char* message, MaskEdBox* box);
    void EmptyBoxes();
    // The message of a save or delete ("saved", "deleted") another user's change refused.
    static QString StaleText(const QString& verb, const RowSaved& r);
    // After a refused save or delete: the list as stored now and the period in the boxes as
    // stored (empty boxes when it is gone), nothing typed kept.
    void ShowStoredPeriod();

    UndertimeExemptionData m_data;
    std::vector<ListedExemption> m_list;   // the list's rows, in the grid's order
    bool m_isNewRecord = false;
    // The period the next update or delete applies to, which the overlap check leaves out;
    // none before a period is chosen and after New.
    std::optional<ExemptionPeriod> m_key;
    // The texts of the boxes as the period was shown (or last saved): a save of them sends nothing.
    QStringList m_shown;
};

}   // namespace tallora
