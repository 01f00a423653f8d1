/*
 * Enrols one fingerprint for one employee and stores it. Form_Load creates the reader and connects
 * its signals to this screen. New enables the employee frame and starts the reader. Each
 * good-quality sample raises m_count and moves the green mark to the next of four boxes, and the
 * fourth enables Save. The reader's Done signal supplies the template, which is kept in m_template
 * only when it belongs to the enrolment now started. Save checks that the capture was taken for
 * the employee now shown, that the employee exists and is reachable, stores the template and
 * restarts through New. Because New, Save and Close use m_op, Form_Load must run first.
 */
#include "punchlogs/frmRegisterFingerPrint.h"
#include "core/UserContext.h"
#include "core/clsEmployeeProfile.h"
#include "core/UserReach.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormBuilder.h"
#include "platform/ui/Messages.h"
#include "suite/clsFenwood.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace tallora {

namespace {

// The display name and stored code of each finger, indexed 0..9 in the order of the optFinger
// buttons: left thumb to left pinkie, then right thumb to right pinkie. Button captions come from
// column 0 and FingerCode reads column 1.
const char* const kFingers[10][2] = {{"Left Thumb", "LT"},   {"Left Index", "LI"},  {"Left Middle", "LM"}, {"Left Ring", "LR"},
                                     {"Left Pinkie", "LP"},  {"Right Thumb", "RT"}, {"Right Index", "RI"}, {"Right Middle", "RM"},
                                     {"Right Ring", "RR"},   {"Right Pinkie", "RP"}};
// Captions for the reader's quality codes 0..7. For a code outside that range op_SampleQuality
// writes no caption, so the previous one stays.
const char* const kQualities[8] = {"Good",          "No quality info", "Too light",           "Too dark",
                                   "Too noisy",     "Low contrast",    "Not enough features", "No central region"};
// The number of good samples needed before Save is enabled. It also bounds the loops over
// picSample and dot, which hold four entries each.
constexpr int kSamples = 4;

// Gives a label a sunken panel frame on a white background and returns the same label, so it can
// wrap a FormBuilder call inline. The white Window colour is painted only because
// autoFillBackground is on.
QLabel* Box(QLabel* label)
{
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    return label;
}

} // namespace

// Maps a button index to its two-letter stored code; for example, 6 gives "RI". Any index outside
// 0..9 yields an empty string, which Save rejects as no finger chosen.
QString frmRegisterFingerPrint::FingerCode(int index)
{
    return index >= 0 && index < 10 ? QString::fromLatin1(kFingers[index][1]) : QString();
}

// Lays out the screen in twips through FormBuilder, binding the employee number and finger code to
// tbcFingerPrint columns. Picking a finger button only writes its code into the read-only
// txtFinger, and that box is what Save reads. Editing the number box goes to EmployeeChanged, so a
// capture already under way is dropped.
frmRegisterFingerPrint::frmRegisterFingerPrint(QWidget* parent) : QWidget(parent)
{
    FormBuilder form(this);
    form.Screen(QStringLiteral("frmRegisterFingerPrint"), QStringLiteral(" Register Finger Print"), Placement::TopLeft);

    form.Size(7200, 6660);
    fraEmployee = form.Frame(QStringLiteral("fraEmployee"), QStringLiteral("Employee Information"), {120, 60, 6960, 2460});
    const FormBuilder emp = form.In(fraEmployee);
    emp.Label(QStringLiteral("lblEmpnum"), QStringLiteral("Empnum :"), {120, 330, 1000, 255});
    txtEmpnum = emp.Text(QStringLiteral("txtEmpnum"), {1140, 300, 1500, 315}, {"tbcFingerPrint", "Empnum"});
    connect(txtEmpnum, &QLineEdit::textEdited, this, [this] { EmployeeChanged(); });
    cmdShowList = emp.Button(QStringLiteral("cmdShowList"), QString(), {2700, 300, 420, 315}, [this] { cmdShowList_Click(); });
    cmdShowList->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdShowList->setToolTip(QStringLiteral("Employee list"));
    lblDescription = Box(emp.Label(QStringLiteral("lblDescription"), QString(), {3240, 300, 3600, 315}));
    emp.Label(QStringLiteral("lblFingers"), QStringLiteral("Fingers :"), {120, 720, 1000, 255});
    // Ten buttons in two columns: indices 0–4 at x 1140 and 5–9 at x 3240, each one 330 twips
    // lower than the last. For example, index 7 sits at y 720 + 2·330 = 1380.
    for (int i = 0; i < 10; ++i) {
        optFinger[i] = emp.Option(Indexed("optFinger", i), QString::fromLatin1(kFingers[i][0]),
                                  {i < 5 ? 1140 : 3240, 720 + (i % 5) * 330, 1900, 255},
                                  [this, i] { txtFinger->setText(FingerCode(i)); });
    }
    emp.Label(QStringLiteral("lblFinger"), QStringLiteral("Code :"), {5280, 720, 700, 255});
    txtFinger = emp.Text(QStringLiteral("txtFinger"), {6000, 690, 700, 315}, {"tbcFingerPrint", "Finger"});
    txtFinger->setReadOnly(true);
    txtFinger->setAlignment(Qt::AlignCenter);

    QGroupBox* fraSamples = form.Frame(QStringLiteral("fraSamples"), QStringLiteral("Samples"), {120, 2580, 6960, 2100});
    const FormBuilder samples = form.In(fraSamples);
    // Each sample box sits 1680 twips right of the previous one, and its dot is centred under it:
    // 675 = (1500 − 150) / 2, placed 60 twips below the box. Dots start hidden, and ReleaseCapture
    // shows the first.
    for (int i = 0; i < kSamples; ++i) {
        picSample[i] = Box(samples.Label(Indexed("picSample", i), QString(), {240 + i * 1680, 300, 1500, 1500}));
        picSample[i]->setAlignment(Qt::AlignCenter);
        dot[i] = samples.Label(Indexed("dot", i), QString(), {240 + i * 1680 + 675, 1860, 150, 150});
        dot[i]->setStyleSheet(QStringLiteral("background: rgb(0, 160, 0); border-radius: 5px"));
        dot[i]->hide();
    }

    form.Label(QStringLiteral("lblQualityCaption"), QStringLiteral("Quality :"), {120, 4800, 1000, 255});
    lblQuality = form.Label(QStringLiteral("lblQuality"), QString(), {1140, 4800, 2000, 255});
    form.Label(QStringLiteral("lblEventsCaption"), QStringLiteral("Events :"), {3240, 4800, 900, 255});
    lblEvents = form.Label(QStringLiteral("lblEvents"), QString(), {4200, 4800, 2880, 255});
    form.Label(QStringLiteral("lblTemplateCaption"), QStringLiteral("Template ID :"), {120, 5160, 1200, 255});
    lblTemplateID = form.Label(QStringLiteral("lblTemplateID"), QString(), {1380, 5160, 5700, 255});
    lblMessages = form.Label(QStringLiteral("lblMessages"), QString(), {120, 5520, 6960, 315});
    lblMessages->setAlignment(Qt::AlignCenter);
    lblMessages->setStyleSheet(QStringLiteral("font-weight: bold; color: navy"));

    cmdNew = form.Button(QStringLiteral("cmdNew"), QStringLiteral("   New"), {3240, 6000, 1200, 450}, [this] { cmdNew_Click(); });
    cmdSave = form.Button(QStringLiteral("cmdSave"), QStringLiteral("  Save"), {4560, 6000, 1200, 450}, [this] { cmdSave_Click(); });
    cmdExit = form.Button(QStringLiteral("cmdExit"), QStringLiteral("Close"), {5880, 6000, 1200, 450}, [this] { cmdExit_Click(); });
}

frmRegisterFingerPrint::~frmRegisterFingerPrint() = default;

// Puts the screen in its idle state with the frame and Save disabled, creates the reader and
// routes its signals here. Connection, disconnection and error only update lblEvents. Sample and
// quality signals drive the capture count, and Done stores the template.
void frmRegisterFingerPrint::Form_Load()
{
    fraEmployee->setEnabled(false);
    cmdSave->setEnabled(false);
    m_count = 0;
    m_op = FingerprintReaders().Create();
    connect(m_op.get(), &FingerprintReader::DevConnected, this, [this] { lblEvents->setText(QStringLiteral("Device connected")); });
    connect(m_op.get(), &FingerprintReader::DevDisconnected, this, [this] { lblEvents->setText(QStringLiteral("Device disconnected")); });
    connect(m_op.get(), &FingerprintReader::Error, this, [this](int) { lblEvents->setText(QStringLiteral("Registration failed")); });
    connect(m_op.get(), &FingerprintReader::SampleReady, this, [this](const QImage& picture) { op_SampleReady(picture); });
    connect(m_op.get(), &FingerprintReader::SampleQuality, this, [this](int code) { op_SampleQuality(code); });
    connect(m_op.get(), &FingerprintReader::Done, this, [this](const FingerprintTemplate& t) {
        // the late answer of an enrolment started before this one (New again, another employee)
        // is not this enrolment's template
        if (t.enrolment != m_op->Started()) return;
        lblEvents->setText(QStringLiteral("Done"));
        lblTemplateID->setText(t.instanceId);
        m_template = t;
    });
}

// Empties all four picture boxes and hides all four marks. Callers that go on capturing show
// dot[0] again themselves.
void frmRegisterFingerPrint::ClearSamples()
{
    for (int i = 0; i < kSamples; ++i) {
        picSample[i]->clear();
        dot[i]->hide();
    }
}

// Unchecks every finger button. An auto-exclusive radio button cannot be unchecked while it is the
// checked one, so exclusivity is switched off around setChecked(false) and then restored.
void frmRegisterFingerPrint::ClearFingerOptions()
{
    for (QRadioButton* o : optFinger) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

// m_captureFor is cleared as well, so Save refuses until a new first good sample records the
// employee again. lblEvents keeps its text.
void frmRegisterFingerPrint::ReleaseCapture()
{
    m_template.reset();
    m_captureFor.clear();
    m_count = 0;
    cmdSave->setEnabled(false);
    ClearSamples();
    dot[0]->show();
    for (QLabel* l : {lblQuality, lblTemplateID}) l->clear();
}

// Returns at once when there is no good sample yet and no template, so a number edited before
// capturing begins leaves the reader running as it is. Otherwise the capture is dropped, the
// reader is cancelled and started again, and the sensor prompt or the no-reader message is shown.
void frmRegisterFingerPrint::EmployeeChanged()
{
    if (m_count == 0 && !m_template) return;
    ReleaseCapture();
    m_op->Cancel();
    m_op->Start();
    lblMessages->setText(m_op->Attached() ? QStringLiteral("Put your finger on the sensor")
                                          : QStringLiteral("No fingerprint reader is attached."));
}

// Enables the employee frame, drops any capture and starts the reader, then clears the status
// labels, the finger code and the finger buttons. The employee number and name stay, so the same
// employee can enrol another finger; Save calls this after storing.
void frmRegisterFingerPrint::cmdNew_Click()
{
    fraEmployee->setEnabled(true);
    ReleaseCapture();
    m_op->Start();
    // Without a reader the enrolment cannot go on: the screen says so rather than wait.
    lblMessages->setText(m_op->Attached() ? QStringLiteral("Put your finger on the sensor")
                                          : QStringLiteral("No fingerprint reader is attached."));
    for (QLabel* l : {lblQuality, lblTemplateID, lblEvents}) l->clear();
    txtFinger->clear();
    ClearFingerOptions();
}

// Opens the employee list seeded with the typed number, and nothing changes when ShowList returns
// false. Picking a different employee drops the capture before the number is replaced. The name is
// then shown as "Last, First Middle", and all finger buttons return to the default palette before
// LoadRegisteredFingers paints the enrolled ones red.
void frmRegisterFingerPrint::cmdShowList_Click()
{
    UserContext& ctx = Ctx();
    Fenwood::clsList employees = ctx.gListProvider->objEmployee();
    if (!UserReach::Current().ShowList(employees, txtEmpnum->text())) return;
    if (employees.Code() != txtEmpnum->text()) EmployeeChanged();
    txtEmpnum->setText(employees.Code());
    clsEmployeeProfile& profile = ctx.gEmployeeProfile();
    profile.GetEmployeeProfile(employees.Code());
    lblDescription->setText(profile.Lastname() + QStringLiteral(", ") + profile.Firstname() + QStringLiteral(" ") + profile.Middlename());
    for (QRadioButton* o : optFinger) o->setPalette(QPalette());
    LoadRegisteredFingers();
}

// Paints red the caption of every finger whose code is already stored for the shown number. It
// never resets the other buttons, so a caller switching employee resets palettes first. A database
// error is reported and leaves the colours as they were.
void frmRegisterFingerPrint::LoadRegisteredFingers()
{
    try {
        const QSet<QString> fingers = m_data.RegisteredFingers(txtEmpnum->text());
        for (int i = 0; i < 10; ++i) {
            if (!fingers.contains(FingerCode(i))) continue;
            QPalette p = optFinger[i]->palette();
            p.setColor(QPalette::WindowText, QColor(255, 0, 0));
            p.setColor(QPalette::ButtonText, QColor(255, 0, 0));
            optFinger[i]->setPalette(p);
        }
    } catch (const DbError&) {
        MsgBox(QStringLiteral("There was a problem while retrieving registered finger. Please contact EDP."), vbCritical + vbOKOnly,
               ApplicationTitle());
    }
}

// Shows the picture in the box of the sample being taken (index m_count), scaled to the box with
// its aspect kept. It does not raise the count, because only a good quality report does that; a
// poor sample is overwritten by the next picture in the same box.
void frmRegisterFingerPrint::op_SampleReady(const QImage& picture)
{
    if (m_count >= kSamples) return;   // the four samples are taken: a further one has no box
    QLabel* box = picSample[m_count];
    box->setPixmap(QPixmap::fromImage(picture).scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblEvents->setText(QStringLiteral("Sample ready"));
}

// Shows the quality caption, and a good code counts the sample while fewer than four are taken.
// The first good sample records which employee the capture is for. For example, after the third
// good sample dot[2] hides and dot[3] shows; the fourth hides dot[3] and enables Save instead.
void frmRegisterFingerPrint::op_SampleQuality(int code)
{
    if (code >= 0 && code < 8) lblQuality->setText(QString::fromLatin1(kQualities[code]));
    if (code == fpQualityGood && m_count < kSamples) {
        if (m_count == 0) m_captureFor = txtEmpnum->text();
        dot[m_count]->hide();
        ++m_count;
        if (m_count < kSamples) dot[m_count]->show();
        else cmdSave->setEnabled(true);
    }
    lblEvents->setText(QStringLiteral("Sample quality"));
}

// Returns silently when there is no template or the capture was taken for another number, such as
// a number typed after capturing. The template is stored only after the profile lookup and the
// reach check pass. On success the capture is released, New restarts the reader and the finger
// just stored turns red.
void frmRegisterFingerPrint::cmdSave_Click()
{
    const QString empnum = txtEmpnum->text();
    if (empnum.isEmpty()) {
        MsgBox(QStringLiteral("Empnum is empty."), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    if (txtFinger->text().isEmpty()) {
        MsgBox(QStringLiteral("Please select finger to register."), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    // Only a capture taken while this employee was shown is stored under his number.
    if (!m_template || m_captureFor != empnum) return;
    try {
        // A typed number is stored only for an employee on file whom the user reaches.
        if (!Ctx().gEmployeeProfile().GetEmployeeProfile(empnum)) {
            MsgBox(QStringLiteral("Employee # not found."), vbCritical + vbOKOnly, ApplicationTitle());
            return;
        }
        if (!UserReach::Current().ReachesEmployee(empnum)) {
            MsgBox(UserReach::RefusedEmployeeText(), vbCritical + vbOKOnly, QStringLiteral("Warning!"));
            return;
        }
        m_data.SaveFingerPrint(empnum, txtFinger->text(), m_template->bytes);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("Problem encountered while saving data. Please contact EDP."), vbCritical + vbOKOnly, ApplicationTitle());
        return;
    }
    ReleaseCapture();
    MsgBox(QStringLiteral("Finger Print successfully saved!"), vbOKOnly, ApplicationTitle());
    cmdNew_Click();
    LoadRegisteredFingers();
}

// Cancels any enrolment, clears the quality caption and the samples and zeroes the count before
// closing the window.
void frmRegisterFingerPrint::cmdExit_Click()
{
    m_op->Cancel();
    lblMessages->setText(QStringLiteral("Operation canceled"));
    lblQuality->clear();
    m_count = 0;
    ClearSamples();
    close();
}

} // namespace tallora
