#pragma once
// " Pending Change Schedule": the schedule change requests still pending, each requested row
// beside the schedule it replaces. Read-only; loaded once when it opens.
#include <QWidget>

namespace tallora {

class FlexGrid;

class frmPendingChangeSchedule : public QWidget {
    Q_OBJECT
public:
    explicit frmPendingChangeSchedule(QWidget* parent = nullptr);

    void Form_Load();

    FlexGrid* mshlist = nullptr;

private:
    void LoadPendingRequests();
    void FormatPendingGrid();
};

} // namespace tallora
