/*
 * Adapts the first libfprint device to the FingerprintReader interface. Start opens the device
 * asynchronously and then runs an enrolment. Progress reports become SampleQuality and SampleReady
 * signals, and a finished print becomes a Done template holding its serialised bytes. All device
 * state lives in a shared Session, and each pending GLib call holds it through a heap-allocated
 * SessionRef, so the device, context and cancellable outlive the reader until the last callback
 * answers. Callbacks reach the reader through the session's QPointer and, once it is gone, only
 * release or close.
 */
#include "platform/fingerprint/LibfprintReader.h"

#ifdef TALLORA_HAVE_LIBFPRINT

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QUuid>
// GLib names a member "signals", which Qt keeps as a keyword.
#pragma push_macro("signals")
#undef signals
#include <fprint.h>
#pragma pop_macro("signals")

namespace tallora {

namespace {

// The sample quality a retry of libfprint stands for.
int QualityOfRetry(int code)
{
    // Maps libfprint's retry codes to the reader's quality values; any other code counts as too
    // noisy.
    switch (code) {
    case FP_DEVICE_RETRY_TOO_SHORT: return fpQualityNotEnoughFeatures;
    case FP_DEVICE_RETRY_CENTER_FINGER: return fpQualityNoCentralRegion;
    case FP_DEVICE_RETRY_REMOVE_FINGER: return fpQualityNone;
    default: return fpQualityTooNoisy;
    }
}

// A greyscale picture of the scan, for sensors that take one; null otherwise.
QImage PictureOf(FpPrint* print)
{
    FpImage* image = print ? fp_print_get_image(print) : nullptr;
    if (!image) return {};
    gsize length = 0;
    const guchar* data = fp_image_get_data(image, &length);
    const int width = int(fp_image_get_width(image));
    const int height = int(fp_image_get_height(image));
    // The buffer must hold at least width times height bytes, one per pixel: a 256 by 360 image
    // needs 92160 bytes, and a shorter buffer gives a null image.
    if (!data || width <= 0 || height <= 0 || length < gsize(width) * gsize(height)) return {};
    // A QImage built over external data does not own it, so copy() takes the pixels into the
    // image's own buffer.
    return QImage(data, width, height, width, QImage::Format_Grayscale8).copy();
}

class LibfprintReader;

// What the pending GLib calls hold on to: the device stays alive until the last of them has
// answered, also when the screen has closed the reader before.
struct Session {
    FpContext* context = nullptr;
    FpDevice* device = nullptr;
    GCancellable* cancellable = nullptr;
    QPointer<LibfprintReader> owner;
    // opening, open and enrolling track the asynchronous state, and Start reads them to choose
    // between cancelling, enrolling at once or opening.
    bool opening = false;
    bool open = false;
    bool enrolling = false;
    // Set by Start, cleared by Cancel, the reader's destructor and BeginEnrol; the open and enrol
    // callbacks begin an enrolment only while it is set.
    bool startWhenReady = false;
    int requested = 0;    // the enrolments asked for by Start, counted
    int runningNumber = 0;   // the number of the one running (its Done names it)
    gulong removedHandler = 0;

    // Runs when the last SessionRef is dropped, whether the reader's or a callback's. The removed
    // handler is disconnected before the device reference goes, since that handler points at this
    // session.
    ~Session()
    {
        if (removedHandler) g_signal_handler_disconnect(device, removedHandler);
        if (cancellable) g_object_unref(cancellable);
        g_object_unref(device);
        g_object_unref(context);
    }
};
using SessionRef = std::shared_ptr<Session>;

class LibfprintReader : public FingerprintReader {
public:
    // Takes over the context reference from CreateLibfprintReader and adds its own reference to
    // the device.
    LibfprintReader(FpContext* context, FpDevice* device) : m_session(std::make_shared<Session>())
    {
        m_session->context = context;
        m_session->device = FP_DEVICE(g_object_ref(device));
        m_session->owner = this;
        // The handler gets the raw Session pointer, which stays valid because the Session
        // destructor disconnects it. The unary plus turns the capture-less lambda into a plain
        // function pointer for G_CALLBACK.
        m_session->removedHandler = g_signal_connect(device, "removed", G_CALLBACK(+[](FpDevice*, gpointer data) {
            if (auto* self = static_cast<Session*>(data)->owner.data()) emit self->DevDisconnected();
        }), m_session.get());
        // Without GLib's dispatcher under the event loop, the loop runs GLib's main context itself.
        auto* dispatcher = QAbstractEventDispatcher::instance();
        // Checks Qt's dispatcher by class name; the GLib one already runs GLib callbacks on the Qt
        // loop.
        if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
            auto* pump = new QTimer(this);
            // Every 10 ms the timer drains all pending events of GLib's default context without
            // blocking; as a child of the reader it stops with it.
            pump->setInterval(10);
            connect(pump, &QTimer::timeout, this, [] {
                while (g_main_context_iteration(nullptr, FALSE)) {}
            });
            pump->start();
        }
    }

    // startWhenReady is cleared first so no callback that is still due begins a new enrolment.
    ~LibfprintReader() override
    {
        m_session->startWhenReady = false;
        if (m_session->enrolling) g_cancellable_cancel(m_session->cancellable);
        else if (m_session->open) Close(m_session);
        // An enrolment or an open still under way closes the device when it answers.
    }

    bool Attached() const override { return true; }
    // The number of Start calls so far; Done carries the count current when its enrolment began,
    // which matches a result to its Start.
    int Started() const override { return m_session->requested; }

    // Example: with enrolment 1 running, a second Start raises requested to 2 and cancels it;
    // Enrolled sees the cancel, emits no Error and, because startWhenReady is set, begins
    // enrolment 2.
    void Start() override
    {
        Session& s = *m_session;
        s.startWhenReady = true;
        ++s.requested;
        if (s.enrolling) {
            g_cancellable_cancel(s.cancellable);   // starts again once the running one has ended
        } else if (s.open) {
            BeginEnrol(m_session);
        } else if (!s.opening) {
            s.opening = true;
            // The heap SessionRef keeps the session alive until Opened takes it back into a
            // unique_ptr.
            fp_device_open(s.device, nullptr, &LibfprintReader::Opened, new SessionRef(m_session));
        }
    }

    // Only a running enrolment is cancelled; an open under way still completes and emits
    // DevConnected, but begins no enrolment.
    void Cancel() override
    {
        m_session->startWhenReady = false;
        if (m_session->enrolling) g_cancellable_cancel(m_session->cancellable);
    }

private:
    // The session is marked closed at once, and the callback's SessionRef keeps the device alive
    // until the close finishes; the close result is ignored.
    static void Close(const SessionRef& session)
    {
        session->open = false;
        fp_device_close(session->device, nullptr, +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<SessionRef> ref(static_cast<SessionRef*>(data));
            fp_device_close_finish(FP_DEVICE(source), result, nullptr);
        }, new SessionRef(session));
    }

    // A failed open emits DevDisconnected; if the reader has gone, a successful open is closed
    // again.
    static void Opened(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<SessionRef> ref(static_cast<SessionRef*>(data));
        Session& s = **ref;
        s.opening = false;
        GError* error = nullptr;
        s.open = fp_device_open_finish(FP_DEVICE(source), result, &error);
        if (error) g_error_free(error);
        LibfprintReader* self = s.owner.data();
        if (!self) {
            if (s.open) Close(*ref);
            return;
        }
        if (!s.open) {
            emit self->DevDisconnected();
            return;
        }
        emit self->DevConnected();
        if (s.startWhenReady) BeginEnrol(*ref);
    }

    // Each enrolment gets a fresh cancellable, the old one being released first. runningNumber
    // takes requested so that Done names the Start it answers.
    static void BeginEnrol(const SessionRef& session)
    {
        Session& s = *session;
        s.startWhenReady = false;
        s.enrolling = true;
        s.runningNumber = s.requested;
        if (s.cancellable) g_object_unref(s.cancellable);
        s.cancellable = g_cancellable_new();
        // Two SessionRefs are handed over: the destroy-notify lambda frees the progress one and
        // Enrolled frees the completion one.
        fp_device_enroll(s.device, fp_print_new(s.device), s.cancellable, &LibfprintReader::Progress,
                         new SessionRef(session), +[](gpointer data) { delete static_cast<SessionRef*>(data); },
                         &LibfprintReader::Enrolled, new SessionRef(session));
    }

    // An error here asks for the sample to be retried and does not end the enrolment, so it
    // becomes a quality value. A good sample emits its picture, when the sensor gives one, and
    // then fpQualityGood.
    static void Progress(FpDevice*, gint, FpPrint* print, gpointer data, GError* error)
    {
        LibfprintReader* self = (*static_cast<SessionRef*>(data))->owner.data();
        if (!self) return;
        if (error) {
            emit self->SampleQuality(QualityOfRetry(error->code));
            return;
        }
        const QImage picture = PictureOf(print);
        if (!picture.isNull()) emit self->SampleReady(picture);
        emit self->SampleQuality(fpQualityGood);
    }

    static void Enrolled(GObject* source, GAsyncResult* result, gpointer data)
    {
        std::unique_ptr<SessionRef> ref(static_cast<SessionRef*>(data));
        Session& s = **ref;
        // Cleared first so that a Start from a slot of Error or Done begins the next enrolment
        // directly. BeginEnrol then clears startWhenReady, so the check after the signal does not
        // start a second one.
        s.enrolling = false;
        GError* error = nullptr;
        FpPrint* print = fp_device_enroll_finish(FP_DEVICE(source), result, &error);
        LibfprintReader* self = s.owner.data();
        // With the reader gone, the result is dropped and the device closed.
        if (!self) {
            if (error) g_error_free(error);
            if (print) g_object_unref(print);
            Close(*ref);
            return;
        }
        if (error) {
            // A cancellation comes from Start, Cancel or the destructor and emits no Error, while
            // any other failure reports its GError code. In both cases a pending Start begins the
            // next enrolment.
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            const int code = error->code;
            g_error_free(error);
            if (!cancelled) emit self->Error(code);
            if (s.startWhenReady) BeginEnrol(*ref);
            return;
        }
        guchar* bytes = nullptr;
        gsize length = 0;
        const bool serialised = fp_print_serialize(print, &bytes, &length, &error);
        g_object_unref(print);
        // A failed serialisation without a GError reports code 0.
        if (!serialised) {
            const int code = error ? error->code : 0;
            if (error) g_error_free(error);
            emit self->Error(code);
            return;
        }
        // Each template gets a fresh upper-case UUID without braces, plus the number of the
        // enrolment that made it.
        FingerprintTemplate done{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                                 QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length)), s.runningNumber};
        // QByteArray has already copied the bytes, so the GLib buffer can be freed.
        g_free(bytes);
        emit self->Done(done);
        if (s.startWhenReady) BeginEnrol(*ref);
    }

    SessionRef m_session;
};

} // namespace

bool LibfprintBuiltIn() { return true; }

// The context is released when no device is found; otherwise its reference passes to the reader,
// which uses only the first device listed.
std::unique_ptr<FingerprintReader> CreateLibfprintReader()
{
    FpContext* context = fp_context_new();
    GPtrArray* devices = fp_context_get_devices(context);   // owned by the context
    if (!devices || devices->len == 0) {
        g_object_unref(context);
        return nullptr;
    }
    return std::make_unique<LibfprintReader>(context, FP_DEVICE(g_ptr_array_index(devices, 0)));
}

} // namespace tallora

#else

namespace tallora {

// Without libfprint there is no built-in reader, and the factory always gives nullptr.
bool LibfprintBuiltIn() { return false; }
std::unique_ptr<FingerprintReader> CreateLibfprintReader() { return nullptr; }

} // namespace tallora

#endif
