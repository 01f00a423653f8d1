#pragma once
// A list chooser for tests: answers every list from a queue and records what it offered.
//
//   Fenwood::ScriptedChooser lists;               // installs itself, restores on destruction
//   lists.Pick("RG2").Close();                    // first list: RG2; second: closed, no pick
//   ... run the code ...
//   EXPECT_EQ(lists.Shown[0].list, "objRepGroup");
//
// Picking a code the list did not offer, or a list with nothing left in the queue, throws
// std::logic_error, so the code under test does not go on with a made-up answer.
#include "platform/ui/ServiceSlot.h"
#include "suite/ListChooser.h"
#include <QList>
#include <deque>

namespace tallora::Fenwood {

class ScriptedChooser : public ListChooser {
public:
    ScriptedChooser();
    ~ScriptedChooser() override;
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    ScriptedChooser& Pick(const QString& code);
    ScriptedChooser& Close();

    int Pending() const { return int(m_script.size()); }
    QList<ListRequest> Shown;
    // The codes offered by the list shown at `index`.
    QStringList Codes(int index) const;

    std::optional<QString> Choose(const ListRequest& request) override;

private:
    std::deque<std::optional<QString>> m_script;
    ScopedService<ListChooser> m_installed{&SetListChooser, this};
};

} // namespace tallora::Fenwood
