#pragma once
// " Register Finger Print": enrols one finger of one employee with the fingerprint reader (four
// good samples, then the reader's template) and stores the template, one row per employee and
// finger.
#include "platform/fingerprint/FingerprintReader.h"
#include "punchlogs/LogFilingsData.h"
#include <QWidget>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallora {

class frmRegisterFingerPrint : public QWidget {
    Q_OBJECT
public:
    explicit frmRegisterFingerPrint(QWidget* parent = nullptr);
    ~frmRegisterFingerPrint() override;

    void Form_Load();
    void cmdNew_Click();
    void cmdShowList_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    int SampleCount() const { return m_count; }
    static QString FingerCode(int index);

    QGroupBox* fraEmployee = nullptr;
    QLineEdit* txtEmpnum = nullptr;
    QPushButton* cmdShowList = nullptr;
    QLabel* lblDescription = nullptr;
    QRadioButton* optFinger[10] = {};
    QLineEdit* txtFinger = nullptr;
    QLabel* picSample[4] = {};
    QLabel* dot[4] = {};
    QLabel* lblQuality = nullptr;
    QLabel* lblEvents = nullptr;
    QLabel* lblTemplateID = nullptr;
    QLabel* lblMessages = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void LoadRegisteredFingers();
    void ClearSamples();
    void ClearFingerOptions();
    // Drops the samples and template taken so far: count 0, Save disabled, first mark shown.
    void ReleaseCapture();
    // Another employee shown while a capture is under way or done: that capture is not his, and
    // the reader starts over.
    void EmployeeChanged();
    void op_SampleReady(const QImage& picture);
    void op_SampleQuality(int code);

    LogFilingsData m_data;
    std::unique_ptr<FingerprintReader> m_op;
    std::optional<FingerprintTemplate> m_template;
    int m_count = 0;
    QString m_captureFor;   // the employee shown when the capture's first good sample was taken
};

} // namespace tallora
