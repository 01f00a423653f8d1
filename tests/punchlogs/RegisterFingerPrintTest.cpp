// Fingerprint enrolment with a scripted reader: four good samples enable Save, the template is
// stored once per finger, registered fingers are painted red, a typed number is checked, and the
// program's own reader reports that none is attached.
#include "platform/fingerprint/FingerprintReader.h"
#include "punchlogs/frmRegisterFingerPrint.h"
#include "tests/punchlogs/FilingsFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace tallora;

namespace {

// A reader that does what the test says.
class ScriptedReader : public FingerprintReader {
public:
    bool Attached() const override { return true; }
    void Start() override { ++starts; }
    void Cancel() override { ++cancels; }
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
        emit readers.last->Done({QStringLiteral("T-") + QString::number(finger), bytes});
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
    emit readers.last->Done({QStringLiteral("T-1"), QByteArray("\x01\x02\xff", 3)});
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

TEST_F(RegisterFingerPrint, WithoutAReaderTheScreenSaysSo)
{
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
