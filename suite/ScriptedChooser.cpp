/*
 * Answers each list from a queue filled by Pick and Close, in that order. Every request is
 * recorded in Shown before the queue is read, so a test can inspect even the list that made it
 * throw.
 */
#include "suite/ScriptedChooser.h"
#include <stdexcept>

namespace tallora::Fenwood {

ScriptedChooser::ScriptedChooser() = default;
ScriptedChooser::~ScriptedChooser() = default;

ScriptedChooser& ScriptedChooser::Pick(const QString& code)
{
    m_script.emplace_back(code);
    return *this;
}

ScriptedChooser& ScriptedChooser::Close()
{
    m_script.emplace_back(std::nullopt);
    return *this;
}

QStringList ScriptedChooser::Codes(int index) const
{
    QStringList codes;
    for (const QStringList& row : Shown.at(index).rows) codes << row.value(0);
    return codes;
}

std::optional<QString> ScriptedChooser::Choose(const ListRequest& request)
{
    Shown << request;
    if (m_script.empty())
        throw std::logic_error(("The list " + request.list + " was shown and the test did not script it.").toStdString());
    std::optional<QString> answer = m_script.front();
    m_script.pop_front();
    // A scripted code must appear in column 0 of this request's rows; a scripted close needs no
    // check.
    if (answer && !Codes(int(Shown.size()) - 1).contains(*answer))
        throw std::logic_error(("The list " + request.list + " does not offer " + *answer).toStdString());
    return answer;
}

} // namespace tallora::Fenwood
