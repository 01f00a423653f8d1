#pragma once
// The fingerprint reader as the enrolment screen drives it: an enrolment operation that is
// started and cancelled, and the events it raises while the finger is placed on the sensor.
//
//   std::unique_ptr<FingerprintReader> op = FingerprintReaders().Create();
//   connect(op.get(), &FingerprintReader::SampleQuality, this, [](int code) { ... });
//   op->Start();
//
// The program's reader is the first device libfprint finds (LibfprintReader.h), or without one
// NoFingerprintReader, which reports that no reader is attached; with the environment variable
// TALLORA_FINGERPRINT_READER set to "simulated" it is SimulatedFingerprintReader, with which a new
// user can walk a whole enrolment. Tests install a provider of their own (SetFingerprintReaders).
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace tallora {

// What a finished enrolment produces: the template's id and its bytes, and the number of the
// enrolment it finishes (as Started() gave it; 0 from a reader that does not number them).
struct FingerprintTemplate {
    QString instanceId;
    QByteArray bytes;
    int enrolment = 0;
};

// Sample quality codes of SampleQuality.
enum FingerprintQuality {
    fpQualityGood = 0,
    fpQualityNone = 1,
    fpQualityTooLight = 2,
    fpQualityTooDark = 3,
    fpQualityTooNoisy = 4,
    fpQualityLowContrast = 5,
    fpQualityNotEnoughFeatures = 6,
    fpQualityNoCentralRegion = 7,
};

class FingerprintReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FingerprintReader() override = default;

    // Whether a device is there to enrol with.
    virtual bool Attached() const = 0;
    // Starts an enrolment (a running one starts again); Cancel ends it without a template.
    virtual void Start() = 0;
    virtual void Cancel() = 0;
    // The number of the enrolment the last Start asked for: a Done naming another one is the late
    // answer of an earlier enrolment. 0 for a reader that does not number its enrolments.
    virtual int Started() const { return 0; }

signals:
    void DevConnected();
    void DevDisconnected();
    void SampleReady(const QImage& picture);
    void SampleQuality(int code);
    void Done(const tallora::FingerprintTemplate& result);
    void Error(int code);
};

// The reader of a run without a device: Start reports the device disconnected (after the caller
// has returned to the event loop) and nothing else happens.
class NoFingerprintReader : public FingerprintReader {
    Q_OBJECT
public:
    using FingerprintReader::FingerprintReader;
    bool Attached() const override { return false; }
    void Start() override;
    void Cancel() override {}
};

// A reader without a device: once started, each Step (driven by a timer while it runs) raises the
// next event of its script: connected, then for every quality of the script a sample picture and
// the quality, then Done with a template of random bytes.
class SimulatedFingerprintReader : public FingerprintReader {
    Q_OBJECT
public:
    explicit SimulatedFingerprintReader(QList<int> qualities = {fpQualityGood, fpQualityTooLight, fpQualityGood, fpQualityGood,
                                                                  fpQualityGood},
                                        QObject* parent = nullptr);
    bool Attached() const override { return true; }
    void Start() override;
    void Cancel() override;
    // Raises the next event; false once the script has ended (or before Start).
    bool Step();
    bool Running() const { return m_step >= 0; }
    int Started() const override { return m_enrolment; }

private:
    QList<int> m_qualities;
    int m_step = -1;   // -1 idle; 0 connect; then two events per sample; then Done
    int m_enrolment = 0;
    class QTimer* m_timer = nullptr;
};

// Makes the reader of each enrolment screen.
class FingerprintReaderProvider {
public:
    virtual ~FingerprintReaderProvider() = default;
    virtual std::unique_ptr<FingerprintReader> Create() = 0;
};

FingerprintReaderProvider& FingerprintReaders();
// Installs a provider (nullptr goes back to the program's own); returns the one installed before.
FingerprintReaderProvider* SetFingerprintReaders(FingerprintReaderProvider* provider);

} // namespace tallora
