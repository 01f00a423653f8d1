#pragma once
// Another user's work done while a question is open: the first box whose prompt begins with
// `prompt` runs `meanwhile` before it is answered by the service installed before this one (the
// test's scripted messages). For the checks a save makes again after its question.
//
//   test::WhileAsked during(msgs, "Are you sure you want to save?", [&] { other->Execute(...); });
#include "platform/ui/Messages.h"
#include "platform/ui/ServiceSlot.h"

#include <QString>
#include <functional>

namespace tallora::test {

class WhileAsked : public MessageService {
public:
    WhileAsked(MessageService& answering, QString prompt, std::function<void()> meanwhile)
        : m_answering(answering), m_prompt(std::move(prompt)), m_meanwhile(std::move(meanwhile))
    {
    }
    int Show(const QString& prompt, int style, const QString& title) override
    {
        if (m_meanwhile && prompt.startsWith(m_prompt)) std::exchange(m_meanwhile, nullptr)();
        return m_answering.Show(prompt, style, title);
    }
    std::optional<QString> Input(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        return m_answering.Input(prompt, title, defaultText);
    }
    bool Ran() const { return !m_meanwhile; }

private:
    MessageService& m_answering;
    QString m_prompt;
    std::function<void()> m_meanwhile;
    ScopedService<MessageService> m_installed{&SetMessageService, this};
};

} // namespace tallora::test
