#pragma once
// "Live": the last punches of the employees, read once when the window opens; the window is
// repainted every second. Closing and opening it again reads the punches anew.
#include <QWidget>

class QTimer;

namespace tallora {

class FlexGrid;

class FrmLiveLogs : public QWidget {
    Q_OBJECT
public:
    explicit FrmLiveLogs(QWidget* parent = nullptr);
    void Form_Load();

    FlexGrid* mshlist = nullptr;
    QTimer* Timer1 = nullptr;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};

} // namespace tallora
