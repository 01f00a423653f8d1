/*
 * Builds a menu bar's menus from entries added one by one, each named by a text key and given a
 * fresh numeric identifier. When an entry's action triggers, it raises Click with that identifier.
 * m_entries and m_nodes are parallel vectors indexed alike: the entry's data, and its QAction with
 * a submenu once one exists. A parent must be added before its children, so the chain of parents
 * never loops; submenus are made the first time an entry gets a child, and bar menus at once.
 * RemoveAll empties both vectors and defers deletion of the Qt objects.
 */
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/ErrorBoundary.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tallora {

namespace {

// Bits 1, 2 and 4 of the shift mask become Shift, Ctrl and Alt; mask 3 with code 83 gives
// Ctrl+Shift+S. Key code 0 yields an empty sequence, which is no shortcut.
QKeySequence Shortcut(int shiftMask, int keyCode)
{
    if (keyCode == 0)
        return {};
    int modifiers = 0;
    if (shiftMask & 1)
        modifiers |= Qt::SHIFT;
    if (shiftMask & 2)
        modifiers |= Qt::CTRL;
    if (shiftMask & 4)
        modifiers |= Qt::ALT;
    // The key code is combined with the modifiers as it stands, so it is read as a Qt key value.
    return QKeySequence(modifiers | keyCode);
}

} // namespace

KeyedMenu::KeyedMenu(QMenuBar* bar, QObject* parent) : QObject(parent), m_bar(bar)
{
    if (m_bar)
        m_font = m_bar->font();
}

KeyedMenu::~KeyedMenu()
{
    RemoveAll();
}

int KeyedMenu::indexOfKey(const QString& key) const
{
    // The empty key never matches, so entries with the empty key (such as separators) never
    // collide and are never found by key.
    if (key.isEmpty())
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return int(i);
    return -1;
}

int KeyedMenu::indexOfId(qint32 id) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return int(i);
    return -1;
}

QMenu* KeyedMenu::ensureMenu(int index)
{
    // index must be valid in both vectors, which Add keeps by pushing them together.
    Node& node = m_nodes[size_t(index)];
    if (!node.menu) {
        // The submenu is parented to the bar and named after the entry's key plus "_menu". Hooking
        // it to the entry's action is what turns the entry into a submenu heading.
        node.menu = new QMenu(m_entries[size_t(index)].caption, m_bar);
        node.menu->setObjectName(m_entries[size_t(index)].key + QStringLiteral("_menu"));
        node.menu->setFont(m_font);
        // Separators stay drawn even at the start or end of a menu or next to each other.
        node.menu->setSeparatorsCollapsible(false);
        node.action->setMenu(node.menu.data());
    }
    return node.menu;
}

qint32 KeyedMenu::Add(const QString& parentKey, const QString& key, int type, const QString& caption,
                      const QIcon& picture, int shiftMask, int keyCode, int further, bool enabled,
                      bool visible)
{
    // Each check throws before anything is created, so a failed Add leaves the menu unchanged.
    if (!m_bar)
        throw MenuError("The menu has no menu bar.");
    int parentIndex = -1;
    if (!parentKey.isEmpty()) {
        parentIndex = indexOfKey(parentKey);
        if (parentIndex < 0)
            throw MenuError(("No menu entry has the key " + parentKey).toStdString());
        if (m_entries[size_t(parentIndex)].type == kSeparator)
            throw MenuError("A separator cannot hold entries.");
    }
    if (indexOfKey(key) >= 0)
        throw MenuError(("The key " + key + " is used already").toStdString());

    Entry e;
    // Identifiers start at 1001 and only increase, and RemoveAll does not reset them, so an old
    // identifier never names a new entry.
    e.id = m_nextId++;
    e.parentKey = parentKey;
    e.key = key;
    e.type = type;
    e.caption = caption;
    e.hasPicture = !picture.isNull();
    e.shiftMask = shiftMask;
    e.keyCode = keyCode;
    e.further = further;
    e.enabled = enabled;
    e.visible = visible;
    // The level is the parent's plus one: a bar menu is 0, its entries 1, their children 2.
    e.level = parentIndex < 0 ? 0 : m_entries[size_t(parentIndex)].level + 1;

    auto* action = new QAction(m_bar);
    action->setObjectName(key);
    if (type == kSeparator) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
        action->setIcon(picture);
        action->setIconVisibleInMenu(!picture.isNull());
        action->setShortcut(Shortcut(shiftMask, keyCode));
        // WindowShortcut lets the shortcut fire anywhere in the entry's window, even while its
        // menu is closed.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    action->setEnabled(enabled);
    action->setVisible(visible);
    const qint32 id = e.id;
    // The lambda captures the identifier, not the index, and its Click passes through
    // ErrorBoundary::Guarded.
    connect(action, &QAction::triggered, this, ErrorBoundary::Guarded([this, id] { emit Click(id); }));

    // Both vectors grow together, keeping the same index for the entry and its node.
    m_entries.push_back(e);
    m_nodes.push_back({action, nullptr});
    const int index = int(m_entries.size()) - 1;

    if (parentIndex < 0) {
        ensureMenu(index);   // a menu of the bar always drops down, even while empty
        m_bar->addAction(action);
    } else {
        // The parent's submenu is created with its first child, turning the parent into a submenu
        // heading.
        ensureMenu(parentIndex)->addAction(action);
    }
    // Added is raised only after the action sits in its menu.
    emit Added(action);
    return id;
}

void KeyedMenu::RemoveAll()
{
    // A rebuild may run inside the click of an entry that is about to go: take everything off
    // the bar now and let the event loop delete it.
    for (Node& node : m_nodes) {
        if (node.action) {
            if (m_bar)
                m_bar->removeAction(node.action);
            // Disconnecting first means an action waiting for deletion can no longer raise Click.
            disconnect(node.action, nullptr, this, nullptr);
            // Removing and hiding at once takes the entries off screen now, while the objects live
            // until the event loop deletes them.
            node.action->setVisible(false);
            node.action->deleteLater();
        }
        if (node.menu) {
            node.menu->hide();
            node.menu->deleteLater();
        }
    }
    m_nodes.clear();
    m_entries.clear();
}

qint32 KeyedMenu::IdOf(const QString& key) const
{
    const int i = indexOfKey(key);
    // 0 can stand for no entry because identifiers start at 1001.
    return i < 0 ? 0 : m_entries[size_t(i)].id;
}

QString KeyedMenu::KeyOf(qint32 id) const
{
    const int i = indexOfId(id);
    return i < 0 ? QString() : m_entries[size_t(i)].key;
}

const KeyedMenu::Entry* KeyedMenu::Find(const QString& key) const
{
    const int i = indexOfKey(key);
    // The pointer points into m_entries, so any later Add or RemoveAll invalidates it.
    return i < 0 ? nullptr : &m_entries[size_t(i)];
}

bool KeyedMenu::IsReachable(const QString& key) const
{
    const Entry* e = Find(key);
    // Walks up through parentKey: keyExit under keyFile is unreachable while keyFile is hidden. A
    // missing key or a missing parent yields false.
    while (e) {
        if (!e->enabled || !e->visible)
            return false;
        if (e->parentKey.isEmpty())
            return true;
        e = Find(e->parentKey);
    }
    return false;
}

void KeyedMenu::SetEnabled(const QString& key, bool enabled)
{
    const int i = indexOfKey(key);
    if (i < 0)
        return;
    m_entries[size_t(i)].enabled = enabled;
    if (m_nodes[size_t(i)].action)
        m_nodes[size_t(i)].action->setEnabled(enabled);
}

void KeyedMenu::SetVisible(const QString& key, bool visible)
{
    const int i = indexOfKey(key);
    if (i < 0)
        return;
    m_entries[size_t(i)].visible = visible;
    if (m_nodes[size_t(i)].action)
        m_nodes[size_t(i)].action->setVisible(visible);
}

bool KeyedMenu::ChooseKey(const QString& key)
{
    const int i = indexOfKey(key);
    // An entry with a submenu is a heading, so every bar menu, which always has one, is refused
    // too.
    if (i < 0 || !IsReachable(key) || m_entries[size_t(i)].type == kSeparator || m_nodes[size_t(i)].menu)
        return false;
    // trigger raises QAction::triggered, which the connection made in Add turns into Click.
    m_nodes[size_t(i)].action->trigger();
    return true;
}

void KeyedMenu::setFont(const QFont& font)
{
    // Menus made later take m_font in ensureMenu.
    m_font = font;
    if (m_bar)
        m_bar->setFont(font);
    for (Node& node : m_nodes)
        if (node.menu)
            node.menu->setFont(font);
}

QAction* KeyedMenu::ActionOf(const QString& key) const
{
    const int i = indexOfKey(key);
    return i < 0 ? nullptr : m_nodes[size_t(i)].action.data();
}

QMenu* KeyedMenu::MenuOf(const QString& key) const
{
    const int i = indexOfKey(key);
    return i < 0 ? nullptr : m_nodes[size_t(i)].menu.data();
}

QStringList KeyedMenu::Dump() const
{
    QStringList out;
    for (const Entry& e : m_entries) {
        // Each line is indented two spaces per level. A separator shows "----" in place of its
        // key; then come the type number, the quoted caption, "picture" or "-", and E/e and V/v
        // for enabled and visible.
        out << QString(e.level * 2, QLatin1Char(' ')) +
                   QStringLiteral("%1 | %2 | \"%3\" | %4 | %5 %6")
                       .arg(e.type == kSeparator ? QStringLiteral("----") : e.key)
                       .arg(e.type)
                       .arg(e.caption)
                       .arg(e.hasPicture ? QStringLiteral("picture") : QStringLiteral("-"))
                       .arg(e.enabled ? QStringLiteral("E") : QStringLiteral("e"))
                       .arg(e.visible ? QStringLiteral("V") : QStringLiteral("v"));
    }
    return out;
}

} // namespace tallora
