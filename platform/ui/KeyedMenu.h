#pragma once
// KeyedMenu: a menu bar whose entries are addressed by text keys.
//
//   KeyedMenu menu(window->menuBar());
//   menu.RemoveAll();
//   menu.Add(KeyedMenu::kTopLevel, "keyFile", 1, "&File", {}, 0, 0, 0, true, true);
//   menu.Add("keyFile", "", KeyedMenu::kSeparator, "", {}, 0, 0, 0, true, false);
//   menu.Add("keyFile", "keyExit", 0, "Exit", {}, 0, 0, 0, true, true);
//   connect(&menu, &KeyedMenu::Click, this, [&](qint32 id) { run(menu.KeyOf(id)); });
//
// - Every entry gets a 32-bit identifier of its own; identifiers are never given out twice, so
//   an identifier of a removed entry finds no key ("").
// - The parent is the key of an entry added before, or kTopLevel (the empty text) for a menu of
//   the bar. An entry that receives children becomes a submenu.
// - Types 0 and 1 are ordinary entries, kSeparator (3) a separator line; a separator's key and
//   caption are empty, and several entries may have the empty key. Other keys are unique.
// - A shortcut is given by a shift mask (1 Shift, 2 Ctrl, 4 Alt) and a key code; 0 for none.
// - Click(id) is raised when the user chooses an entry; ChooseKey(key) does the same in code
//   and, like the user, reaches only an entry that is shown and enabled with all its parents.
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tallora {

// An add that the menu cannot carry out (unknown parent, key used twice).
class MenuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class KeyedMenu : public QObject {
    Q_OBJECT
public:
    static inline const QString kTopLevel;   // the parent of the bar's own menus
    enum EntryType : int { kNormal = 0, kPopup = 1, kSeparator = 3 };

    struct Entry {
        qint32 id = 0;
        QString parentKey;   // "" for a menu of the bar
        QString key;
        int type = 0;
        QString caption;
        bool hasPicture = false;
        int shiftMask = 0;
        int keyCode = 0;
        int further = 0;
        bool enabled = true;
        bool visible = true;
        int level = 0;       // 0 for a menu of the bar
    };

    explicit KeyedMenu(QMenuBar* bar, QObject* parent = nullptr);
    ~KeyedMenu() override;

    QMenuBar* Bar() const { return m_bar; }

    // Adds an entry at the end of its parent's list and returns its identifier.
    qint32 Add(const QString& parentKey, const QString& key, int type, const QString& caption,
               const QIcon& picture, int shiftMask, int keyCode, int further, bool enabled,
               bool visible);
    // Removes every entry.
    void RemoveAll();

    // The identifier of the entry with the key; 0 when no entry has it.
    qint32 IdOf(const QString& key) const;
    // The key of the entry with the identifier; "" when there is none.
    QString KeyOf(qint32 id) const;

    // The entries in the order they were added.
    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(const QString& key) const;
    // Whether the entry is shown and enabled, with every menu above it: what a user can choose.
    bool IsReachable(const QString& key) const;

    void SetEnabled(const QString& key, bool enabled);
    void SetVisible(const QString& key, bool visible);

    // Chooses the entry as the user does: raises Click when the entry is reachable (and is no
    // separator or submenu heading); returns whether it did.
    bool ChooseKey(const QString& key);

    // The menus' font (the bar and every menu).
    void setFont(const QFont& font);
    QFont font() const { return m_font; }

    // The action and submenu behind an entry (nullptr when none), for drawing and tests.
    QAction* ActionOf(const QString& key) const;
    QMenu* MenuOf(const QString& key) const;

    // One line per entry, indented by level: "[id] key | type | caption | picture | E/e V/v".
    QStringList Dump() const;

signals:
    void Click(qint32 id);
    // An entry was added (after it is in its menu), with the action behind it.
    void Added(QAction* action);

private:
    struct Node {
        QPointer<QAction> action;
        QPointer<QMenu> menu;   // the submenu, once the entry has children
    };
    int indexOfKey(const QString& key) const;
    int indexOfId(qint32 id) const;
    QMenu* ensureMenu(int index);

    QPointer<QMenuBar> m_bar;
    std::vector<Entry> m_entries;
    std::vector<Node> m_nodes;
    qint32 m_nextId = 1001;
    QFont m_font;
};

} // namespace tallora
