/*
 * Stands in for the message service in tests: builder calls queue Steps in m_script, and each Show
 * or Input records a Box in Shown, then takes the front Step and checks it against the box. A
 * missing or mismatching step goes through Fail, which adds to Failures, passes the text to the
 * shared reporter and throws UnexpectedMessageBox. DropPending, also run by the destructor,
 * reports the steps still queued.
 */
#include "platform/ui/ScriptedMessages.h"

namespace tallora {

namespace {
ScriptedMessages::Reporter& GlobalReporter()
{
    // This is a function-local static, so one reporter is shared by every instance and is built on
    // first use.
    static ScriptedMessages::Reporter reporter;
    return reporter;
}
} // namespace

void ScriptedMessages::SetFailureReporter(Reporter reporter) { GlobalReporter() = std::move(reporter); }

ScriptedMessages::ScriptedMessages() = default;

ScriptedMessages::~ScriptedMessages() { DropPending(); }

QString ScriptedMessages::DropPending()
{
    // With nothing queued, no failure is recorded and a null string comes back.
    if (m_script.empty()) return QString();
    const Step& s = m_script.front();
    // For example, with two steps left and the first from Expect("Quit?"), this gives "2 scripted
    // message answer(s) left unused; the first expected "Quit?""; a first step from Answer reads
    // "any box".
    const QString what = QStringLiteral("%1 scripted message answer(s) left unused; the first expected %2")
                             .arg(m_script.size())
                             .arg(s.prompt ? QStringLiteral("\"%1\"").arg(*s.prompt) : QStringLiteral("any box"));
    m_script.clear();
    Failures << what;
    // Without a reporter the failure is only kept in Failures, and unlike Fail nothing is thrown.
    if (GlobalReporter())
        GlobalReporter()(what);
    return what;
}

ScriptedMessages& ScriptedMessages::Answer(int answer)
{
    Step s;
    s.answer = answer;
    m_script.push_back(s);
    return *this;
}

ScriptedMessages& ScriptedMessages::Expect(const QString& prompt, int answer, std::optional<int> style,
                                           std::optional<QString> title)
{
    Step s;
    s.prompt = prompt;
    s.answer = answer;
    s.style = style;
    s.title = std::move(title);
    m_script.push_back(s);
    return *this;
}

ScriptedMessages& ScriptedMessages::ExpectStartingWith(const QString& prompt, int answer, std::optional<int> style,
                                                       std::optional<QString> title)
{
    Expect(prompt, answer, style, std::move(title));
    m_script.back().prefix = true;
    return *this;
}

ScriptedMessages& ScriptedMessages::AnswerInput(const QString& text)
{
    Step s;
    s.input = true;
    s.text = text;
    m_script.push_back(s);
    return *this;
}

ScriptedMessages& ScriptedMessages::CancelInput()
{
    Step s;
    // text stays nullopt, which Input hands back as a cancel.
    s.input = true;
    m_script.push_back(s);
    return *this;
}

QStringList ScriptedMessages::Prompts() const
{
    QStringList out;
    for (const auto& b : Shown)
        out << b.prompt;
    return out;
}

QString ScriptedMessages::Describe(const Box& box)
{
    return QStringLiteral("%1 \"%2\" (style %3, title \"%4\")")
        .arg(box.input ? QStringLiteral("input box") : QStringLiteral("message box"), box.prompt)
        .arg(box.style)
        .arg(box.title);
}

void ScriptedMessages::Fail(const QString& what)
{
    Failures << what;
    if (GlobalReporter())
        GlobalReporter()(what);
    throw UnexpectedMessageBox(what);
}

int ScriptedMessages::Show(const QString& prompt, int style, const QString& title)
{
    const Box box{prompt, style, title, false};
    // The box is recorded before any check, so Shown also holds the boxes that then fail.
    Shown << box;
    // A queued input step does not answer a message box; it stays at the front of the queue.
    if (m_script.empty() || m_script.front().input)
        Fail(QStringLiteral("Unexpected %1").arg(Describe(box)));
    const Step s = m_script.front();
    // The step is popped before comparing, so a mismatching step is used up as well.
    m_script.pop_front();
    // Unset fields of a step match anything; with prefix set, a step expecting "Delete" matches
    // "Delete record 12?".
    const bool promptDiffers = s.prompt && (s.prefix ? !prompt.startsWith(*s.prompt) : *s.prompt != prompt);
    if (promptDiffers || (s.style && *s.style != style) || (s.title && *s.title != title)) {
        Fail(QStringLiteral("Expected message box \"%1\"%2%3, got %4")
                 .arg(s.prompt.value_or(QStringLiteral("*")))
                 .arg(s.style ? QStringLiteral(" style %1").arg(*s.style) : QString())
                 .arg(s.title ? QStringLiteral(" title \"%1\"").arg(*s.title) : QString())
                 .arg(Describe(box)));
    }
    return s.answer;
}

std::optional<QString> ScriptedMessages::Input(const QString& prompt, const QString& title, const QString&)
{
    // The default text is ignored and the style is recorded as 0; only the step's kind is checked,
    // not its prompt, style or title.
    const Box box{prompt, 0, title, true};
    Shown << box;
    if (m_script.empty() || !m_script.front().input)
        Fail(QStringLiteral("Unexpected %1").arg(Describe(box)));
    const Step s = m_script.front();
    m_script.pop_front();
    return s.text;
}

} // namespace tallora
