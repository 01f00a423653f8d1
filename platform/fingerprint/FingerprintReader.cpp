/*
 * Supplies the enrolment screen's reader through a replaceable provider. The default provider
 * chooses the simulated reader when the environment asks for it, else a libfprint reader when one
 * is created, else NoFingerprintReader. The simulated reader's 700 ms timer calls Step until Step
 * returns false. Start resets the script and gives the enrolment a new number, and Cancel marks
 * the reader idle and stops the timer.
 */
#include "platform/fingerprint/FingerprintReader.h"
#include "platform/fingerprint/LibfprintReader.h"
#include "platform/ui/ServiceSlot.h"

#include <QMetaObject>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

namespace tallora {

void NoFingerprintReader::Start()
{
    // Queued, so DevDisconnected arrives from the event loop after Start has returned, not inside
    // the caller's call.
    QMetaObject::invokeMethod(this, [this] { emit DevDisconnected(); }, Qt::QueuedConnection);
}

namespace {

// A picture that looks like a print: ridges as nested ellipses around a core, shifted a little
// from sample to sample.
QImage SamplePicture(int sample)
{
    QImage picture(160, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    // The core moves by sample: x shifts by -6, 0 or +6 px (sample % 3) and y by 0 or 5 px (sample
    // % 2). Sample 0 is centred at (74, 105) and sample 1 at (80, 110).
    const QPointF core(80 + (sample % 3 - 1) * 6, 105 + (sample % 2) * 5);
    for (int r = 8; r < 110; r += 8) p.drawEllipse(core, r * 0.75, double(r));
    return picture;
}

} // namespace

SimulatedFingerprintReader::SimulatedFingerprintReader(QList<int> qualities, QObject* parent)
    : FingerprintReader(parent), m_qualities(std::move(qualities)), m_timer(new QTimer(this))
{
    m_timer->setInterval(700);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!Step()) m_timer->stop();
    });
}

void SimulatedFingerprintReader::Start()
{
    m_step = 0;
    ++m_enrolment;
    m_timer->start();
}

void SimulatedFingerprintReader::Cancel()
{
    m_step = -1;
    m_timer->stop();
}

bool SimulatedFingerprintReader::Step()
{
    if (m_step < 0) return false;
    // With the default five qualities, step 0 raises DevConnected. Steps 1 to 10 alternate picture
    // (odd) and quality (even) for sample (step-1)/2, so step 4 gives sample 1's quality. Step 11
    // ends with Done.
    const int step = m_step++;
    const int samples = int(m_qualities.size());
    if (step == 0) {
        emit DevConnected();
    } else if (step <= 2 * samples) {
        const int sample = (step - 1) / 2;
        if (step % 2 == 1) emit SampleReady(SamplePicture(sample));
        else emit SampleQuality(m_qualities[sample]);
    } else {
        m_step = -1;
        QByteArray bytes(128, '\0');
        for (char& b : bytes) b = char(QRandomGenerator::global()->bounded(256));
        // The template's id and number carry this enrolment's count, so a screen can tell this
        // Done from a later Start's.
        emit Done({QStringLiteral("SIM-%1").arg(m_enrolment), bytes, m_enrolment});
        return false;
    }
    return true;
}

namespace {

class NoReaders : public FingerprintReaderProvider {
public:
    std::unique_ptr<FingerprintReader> Create() override
    {
        if (qEnvironmentVariable("TALLORA_FINGERPRINT_READER") == QLatin1String("simulated"))
            return std::make_unique<SimulatedFingerprintReader>();
        if (auto reader = CreateLibfprintReader()) return reader;
        return std::make_unique<NoFingerprintReader>();
    }
};

ServiceSlot<FingerprintReaderProvider, NoReaders> g_readers;

} // namespace

FingerprintReaderProvider& FingerprintReaders() { return g_readers.Get(); }
// Returns the provider installed before, so a test can put it back.
FingerprintReaderProvider* SetFingerprintReaders(FingerprintReaderProvider* provider) { return g_readers.Install(provider); }

} // namespace tallora
