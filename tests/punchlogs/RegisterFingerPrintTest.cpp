// Fingerprint enrolment with a scripted reader: four good samples enable Save, the template is
// stored once per finger, registered fingers are painted red, a typed number is checked, and the
// program's own reader reports that none is attached; the libfprint road driven through
// libfprint's virtual device.
#include "platform/fingerprint/FingerprintReader.h"
#include "platform/fingerprint/LibfprintReader.h"
#include "punchlogs/frmRegisterFingerPrint.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tallora;

namespace {

// A reader that does what the test says.
class ScriptedReader : public FingerprintReader {
public:
    bool Attached() const override { return true; }
    void Start() override { ++starts; }
    void Cancel() override { ++cancels; }
    int Started() const override { return starts; }   // each Start numbers a new enrolment
    void Sample(int quality)
    {
        QImage picture(64, 80, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        emit SampleReady(picture);
        emit SampleQuality(quality);
    }
    int starts = 0, cancels = 0;
};

class RegisterFingerPrint : public test::FilingsTest {
protected:
    void SetUp() override
    {
        FilingsTest::SetUp();
        previous = SetFingerprintReaders(&readers);
    }
    void TearDown() override
    {
        FilingsTest::TearDown();
        SetFingerprintReaders(previous);
    }
    // New, the finger chosen, four good samples (with a poor one between) and the template.
    void Enrol(frmRegisterFingerPrint* f, int finger, const QByteArray& bytes)
    {
        Click(f, "cmdNew");
        Click(f, QStringLiteral("optFinger(%1)").arg(finger));
        for (int q : {0, 2, 0, 0, 0}) readers.last->Sample(q);
        emit readers.last->Done({QStringLiteral("T-") + QString::number(finger), bytes, readers.last->starts});
    }
    static bool Red(frmRegisterFingerPrint* f, int i)
    {
        return f->optFinger[i]->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }

    test::ReaderProvider<ScriptedReader> readers;
    FingerprintReaderProvider* previous = nullptr;
};

TEST_F(RegisterFingerPrint, FourGoodSamplesEnableSaveAndTheFingerIsStoredOnce)
{
    Sql("INSERT INTO tbcFingerPrint (Empnum, Finger, FingerPrint) VALUES ('000001', 'LT', 'aa'), ('000001', 'RI', 'bb')");
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->fraEmployee->isEnabled());
    EXPECT_FALSE(f->cmdSave->isEnabled());

    Click(f, "cmdNew");
    EXPECT_EQ(readers.last->starts, 1);
    EXPECT_EQ(f->lblMessages->text(), "Put your finger on the sensor");
    EXPECT_TRUE(f->dot[0]->isVisibleTo(f));
    lists.Pick("000001");
    Click(f, "cmdShowList");
    EXPECT_EQ(f->lblDescription->text(), "Reyes, Ana Luna");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Red(f, i), i == 0 || i == 6) << i;

    Click(f, "optFinger(6)");
    EXPECT_EQ(f->txtFinger->text(), "RI");
    const struct { int quality; const char* text; int count; } samples[] = {
        {0, "Good", 1}, {3, "Too dark", 1}, {7, "No central region", 1}, {0, "Good", 2}, {0, "Good", 3}, {0, "Good", 4}};
    for (const auto& s : samples) {
        EXPECT_FALSE(f->cmdSave->isEnabled());
        readers.last->Sample(s.quality);
        EXPECT_EQ(f->lblQuality->text(), s.text);
        EXPECT_EQ(f->SampleCount(), s.count);
        EXPECT_EQ(f->lblEvents->text(), "Sample quality");
    }
    EXPECT_TRUE(f->cmdSave->isEnabled());
    for (QLabel* d : f->dot) EXPECT_FALSE(d->isVisibleTo(f));
    EXPECT_FALSE(f->picSample[3]->pixmap().isNull());

    Click(f, "cmdSave");   // no template yet: nothing happens
    emit readers.last->Done({QStringLiteral("T-1"), QByteArray("\x01\x02\xff", 3), readers.last->starts});
    EXPECT_EQ(f->lblTemplateID->text(), "T-1");
    msgs.Expect("Finger Print successfully saved!", vbOK, vbOKOnly, "Tallora");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Finger, FingerPrint FROM tbcFingerPrint WHERE Empnum = '000001' ORDER BY Finger"),
              (std::vector<QStringList>{{"LT", "aa"}, {"RI", "0102ff"}}));
    EXPECT_EQ(readers.last->starts, 2);   // a fresh enrolment
    EXPECT_EQ(f->SampleCount(), 0);
    EXPECT_TRUE(f->txtFinger->text().isEmpty());
    Click(f, "optFinger(6)");
    Click(f, "cmdSave");   // after a save and before the next Done: nothing
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint"), 2);

    Enrol(f, 2, "\x0a");
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    EXPECT_TRUE(Red(f, 2));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint WHERE Empnum = '000001'"), 3);
}

TEST_F(RegisterFingerPrint, MissingValuesAndAnUnknownTypedNumberAreRefused)
{
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    Enrol(f, 0, "\x01");
    msgs.Expect("Empnum is empty.", vbOK, vbCritical, "Tallora");
    Click(f, "cmdSave");
    const auto typedThenEnrolled = [&](const char* empnum) {
        f->txtEmpnum->setText(empnum);
        Enrol(f, 0, "\x01");
    };
    typedThenEnrolled("000777");
    f->txtFinger->clear();
    msgs.Expect("Please select finger to register.", vbOK, vbCritical, "Tallora");
    Click(f, "cmdSave");
    Click(f, "optFinger(0)");
    msgs.Expect("Employee # not found.", vbOK, vbCritical, "Tallora");
    Click(f, "cmdSave");
    typedThenEnrolled("000002'");
    msgs.Expect("Employee # not found.", vbOK, vbCritical, "Tallora");
    Click(f, "cmdSave");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint"), 0);

    typedThenEnrolled("000002");   // typed, as typed
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    EXPECT_EQ(Scalar("SELECT Finger FROM tbcFingerPrint WHERE Empnum = '000002'"), "LT");

    Click(f, "cmdExit");
    EXPECT_EQ(readers.last->cancels, 1);
}

// A template belongs to the employee shown while it was taken: New releases it, and another
// employee picked or typed during or after a capture starts the capture over.
TEST_F(RegisterFingerPrint, ACaptureIsStoredOnlyUnderTheEmployeeItWasTakenFor)
{
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    const struct {
        const char* name;
        std::function<void()> between;   // what happens after employee 000001's capture
    } cases[] = {
        {"New pressed", [&] { Click(f, "cmdNew"); }},
        {"another employee picked", [&] {
             lists.Pick("000002");
             Click(f, "cmdShowList");
         }},
        {"another number typed", [&] {
             f->txtEmpnum->selectAll();
             QTest::keyClicks(f->txtEmpnum, "000002");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f->txtEmpnum->setText("000001");
        Enrol(f, 1, "\x01");
        ASSERT_TRUE(f->cmdSave->isEnabled());
        const int starts = readers.last->starts;
        c.between();
        EXPECT_FALSE(f->cmdSave->isEnabled());
        EXPECT_EQ(f->SampleCount(), 0);
        EXPECT_EQ(readers.last->starts, starts + 1);   // the reader starts over
        f->txtEmpnum->setText("000002");
        Click(f, "optFinger(1)");
        Click(f, "cmdSave");   // nothing: no capture for 000002
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint"), 0);
    }
    // a capture with 000002 shown is his
    Enrol(f, 1, "\x02");
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Empnum, Finger, FingerPrint FROM tbcFingerPrint"), (std::vector<QStringList>{{"000002", "LI", "02"}}));
}

// The template of a Done is kept only for the enrolment the screen started last: the late answer
// of an earlier one (New pressed again while the reader was finishing) is dropped.
TEST_F(RegisterFingerPrint, ALateDoneOfAnEarlierEnrolmentIsNotStored)
{
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    Click(f, "cmdNew");
    f->txtEmpnum->setText("000001");
    Click(f, "optFinger(6)");
    for (int i = 0; i < 4; ++i) readers.last->Sample(0);
    const int first = readers.last->starts;
    Click(f, "cmdNew");   // another enrolment: the first one's answer comes late
    ASSERT_EQ(readers.last->starts, first + 1);
    emit readers.last->Done({QStringLiteral("LATE"), QByteArray("\x0e", 1), first});
    EXPECT_TRUE(f->lblTemplateID->text().isEmpty());
    Click(f, "optFinger(6)");
    for (int i = 0; i < 4; ++i) readers.last->Sample(0);
    ASSERT_TRUE(f->cmdSave->isEnabled());
    Click(f, "cmdSave");   // this enrolment's template has not come: nothing is stored
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbcFingerPrint"), 0);
    emit readers.last->Done({QStringLiteral("OWN"), QByteArray("\x0f", 1), readers.last->starts});
    EXPECT_EQ(f->lblTemplateID->text(), "OWN");
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    EXPECT_EQ(Rows("SELECT Empnum, Finger, FingerPrint FROM tbcFingerPrint"), (std::vector<QStringList>{{"000001", "RI", "0f"}}));
}

TEST_F(RegisterFingerPrint, WithoutAReaderTheScreenSaysSo)
{
    qunsetenv("FP_VIRTUAL_DEVICE");
    SetFingerprintReaders(nullptr);
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    Click(f, "cmdNew");
    EXPECT_EQ(f->lblMessages->text(), "No fingerprint reader is attached.");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->lblEvents->text(), "Device disconnected");
    EXPECT_FALSE(f->cmdSave->isEnabled());
}

} // namespace

namespace {

TEST_F(RegisterFingerPrint, TheSimulatedReaderWalksAWholeEnrolment)
{
    test::ReaderProvider<SimulatedFingerprintReader> simulated;
    SetFingerprintReaders(&simulated);
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    Click(f, "cmdNew");
    ASSERT_TRUE(simulated.last->Running());
    f->txtEmpnum->setText("000004");
    QStringList qualities;
    while (simulated.last->Step())
        if (!f->lblQuality->text().isEmpty() && f->lblEvents->text() == "Sample quality") qualities << f->lblQuality->text();
    EXPECT_EQ(qualities, (QStringList{"Good", "Too light", "Good", "Good", "Good"}));
    EXPECT_EQ(f->lblEvents->text(), "Done");
    EXPECT_EQ(f->lblTemplateID->text(), "SIM-1");
    EXPECT_TRUE(f->cmdSave->isEnabled());
    Click(f, "optFinger(9)");
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    EXPECT_EQ(Scalar("SELECT length(FingerPrint) FROM tbcFingerPrint WHERE Empnum = '000004' AND Finger = 'RP'"), "256");
    Click(f, "cmdExit");
}

} // namespace

namespace {

// libfprint's virtual device: it listens on the socket FP_VIRTUAL_DEVICE names once it is open, and
// takes one command per connection ("SCAN <id>" a touch of that finger, "RETRY <code>" a scan to
// take again, "ERROR <code>" a failed enrolment).
class VirtualDevice {
public:
    VirtualDevice() : m_path(m_dir.filePath(QStringLiteral("fp.sock"))) { qputenv("FP_VIRTUAL_DEVICE", m_path.toLocal8Bit()); }
    ~VirtualDevice() { qunsetenv("FP_VIRTUAL_DEVICE"); }
    bool Send(const QByteArray& command) const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = m_path.toLocal8Bit();
        if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path)) return false;
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                          ::write(fd, command.constData(), size_t(command.size())) == command.size();
        ::close(fd);
        return sent;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(RegisterFingerPrint, TheLibfprintReaderEnrolsWithLibfprintsVirtualDevice)
{
    if (!LibfprintBuiltIn()) GTEST_SKIP() << "built without libfprint";
    VirtualDevice device;
    SetFingerprintReaders(nullptr);   // the program's own reader: libfprint finds the virtual device
    auto* f = OpenByKey<frmRegisterFingerPrint>("keyRegisterFingerprint");
    ASSERT_TRUE(f);
    Click(f, "cmdNew");
    f->txtEmpnum->setText("000003");   // the capture is taken for the employee shown
    EXPECT_EQ(f->lblMessages->text(), "Put your finger on the sensor");
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->lblEvents->text() == "Device connected"; }, 5000));

    // Each command waits for the screen to show what it did: the device takes them in turn.
    const struct { const char* command; const char* quality; int count; const char* event; } steps[] = {
        {"SCAN right-index", "Good", 1, "Sample quality"},
        {"RETRY 2", "No central region", 1, "Sample quality"},
        {"RETRY 1", "Not enough features", 1, "Sample quality"},
        {"SCAN right-index", "Good", 2, "Sample quality"},
        {"SCAN right-index", "Good", 3, "Sample quality"},
        {"SCAN right-index", "Good", 4, "Sample quality"},
        {"SCAN right-index", "Good", 4, "Done"},   // the device's fifth and last stage
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        f->lblQuality->clear();
        ASSERT_TRUE(device.Send(step.command));
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->lblEvents->text() == step.event && !f->lblQuality->text().isEmpty(); }, 5000));
        EXPECT_EQ(f->lblQuality->text(), step.quality);
        EXPECT_EQ(f->SampleCount(), step.count);
    }
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->lblTemplateID->text().isEmpty());

    Click(f, "optFinger(6)");
    msgs.Expect("Finger Print successfully saved!");
    Click(f, "cmdSave");
    // The stored template is libfprint's serialised print: its "FP" mark, the driver and the
    // finger the device scanned.
    const QString stored = Scalar("SELECT FingerPrint FROM tbcFingerPrint WHERE Empnum = '000003' AND Finger = 'RI'");
    EXPECT_TRUE(stored.startsWith(QString::fromLatin1(QByteArray("FP").toHex()))) << qPrintable(stored);
    for (const QByteArray part : {QByteArray("virtual_device"), QByteArray("right-index")})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(part.toHex()))) << part.constData();

    // The save started a fresh enrolment on the open device; a device error ends it.
    ASSERT_TRUE(device.Send("ERROR 5"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->lblEvents->text() == "Registration failed"; }, 5000));
    EXPECT_EQ(f->SampleCount(), 0);
    Click(f, "cmdExit");
}

} // namespace
