#pragma once
// KeyedToolBar: a toolbar of picture buttons at numbered positions (from 1), each with a key,
// a picture and a tooltip; separators take a position of their own and have no key.
//
//   auto* tb = new KeyedToolBar(window);
//   tb->AddButton("keyShifts", picture, "Shifts");   // position 1
//   tb->AddSeparator();                               // position 2
//   tb->SetButtonVisible(1, false);
//   tb->SetButtonEnabled(1, true);
//   connect(tb, &KeyedToolBar::ButtonClick, this, [](int position, const QString& key) { ... });
//
// ButtonClick is raised only for a shown and enabled button: a user's click on it, or
// ClickButton(position) in code.
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <vector>

#include <QAction>
#include <QToolButton>

namespace tallora {

class KeyedToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit KeyedToolBar(QWidget* parent = nullptr);

    // Adds a button at the next position and returns the position.
    int AddButton(const QString& key, const QIcon& picture, const QString& tooltip);
    int AddSeparator();

    int Count() const { return int(m_positions.size()); }
    bool IsSeparator(int position) const;
    QString ButtonKey(int position) const;
    QString ButtonToolTip(int position) const;
    // The position of the button with the key; 0 when none.
    int PositionOf(const QString& key) const;

    void SetButtonVisible(int position, bool visible);
    bool ButtonVisible(int position) const;
    void SetButtonEnabled(int position, bool enabled);
    bool ButtonEnabled(int position) const;

    // Clicks the button as the user does; false (and no ButtonClick) when the button is
    // hidden, disabled or a separator.
    bool ClickButton(int position);

    QAction* ActionAt(int position) const;
    // The button widget drawn for a position (nullptr for a separator or a bad position).
    QToolButton* ButtonAt(int position) const;

signals:
    void ButtonClick(int position, const QString& key);

private:
    struct Position {
        QPointer<QAction> action;
        QString key;
        bool separator = false;
        bool enabled = true;   // kept apart: a hidden action reports itself disabled
    };
    const Position* at(int position) const;
    Position* at(int position);

    std::vector<Position> m_positions;
};

} // namespace tallora
