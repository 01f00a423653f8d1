#pragma once
// The splash window shown with the main window: it closes itself one second after it loads.
#include <QWidget>

class QTimer;

namespace tallora {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    void Form_Load();

    QTimer* Timer1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tallora
