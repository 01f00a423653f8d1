#include "platform/fingerprint/FingerprintReader.h"
#include "platform/ui/ServiceSlot.h"

#include <QMetaObject>

namespace tallora {

void NoFingerprintReader::Start()
{
    QMetaObject::invokeMethod(this, [this] { emit DevDisconnected(); }, Qt::QueuedConnection);
}

namespace {

class NoReaders : public FingerprintReaderProvider {
public:
    std::unique_ptr<FingerprintReader> Create() override { return std::make_unique<NoFingerprintReader>(); }
};

ServiceSlot<FingerprintReaderProvider, NoReaders> g_readers;

} // namespace

FingerprintReaderProvider& FingerprintReaders() { return g_readers.Get(); }
FingerprintReaderProvider* SetFingerprintReaders(FingerprintReaderProvider* provider) { return g_readers.Install(provider); }

} // namespace tallora
