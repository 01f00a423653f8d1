/*
 * Builds a screen's controls, one call each: the widget is made on the builder's container, named,
 * and placed at a twips rectangle converted to pixels. A builder holds the form, which is the
 * context of every connection and the parent of menus, and a container; In gives a builder for a
 * frame or page of the same form. Buttons, options and checks share one path through Clickable:
 * create, Place, then OnClick. Handlers are wrapped by ErrorBoundary::Guarded before they are
 * connected.
 */
#include "platform/ui/FormBuilder.h"
#include "platform/db/TextColumns.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyedMenu.h"
#include "platform/ui/MaskEdBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tallora {

// Joins name and index as a control array writes them: Indexed("txtEntry", 3) gives "txtEntry(3)".
// The name is read as Latin-1.
QString Indexed(const char* name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The form is also the container here, so controls go straight onto the form.
FormBuilder::FormBuilder(QWidget* form) : m_form(form), m_parent(form) {}

// The form is kept, so handlers of controls made inside a frame or page still use the form as
// their context.
FormBuilder FormBuilder::In(QWidget* container) const { return FormBuilder(m_form, container); }

void FormBuilder::Screen(const QString& name, const QString& caption, Placement placement) const
{
    m_form->setObjectName(name);
    SetPlacement(m_form, placement);
    m_form->setWindowTitle(caption);
    // Qt deletes the form once it is closed, so pointers to its controls are not to be used after
    // that.
    m_form->setAttribute(Qt::WA_DeleteOnClose);
}

void FormBuilder::Size(int widthTwips, int heightTwips) const
{
    // A fixed size, so the user cannot resize the screen.
    m_form->setFixedSize(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
}

void FormBuilder::Place(QWidget* w, const QString& name, TwipsRect r) const
{
    w->setObjectName(name);
    w->setGeometry(r.Pixels());
}

void FormBuilder::OnClick(QObject* sender, Handler handler) const
{
    // An empty handler connects nothing.
    if (!handler)
        return;
    // `clicked` comes from the user (or click()), never from setChecked.
    if (auto* b = qobject_cast<QAbstractButton*>(sender))
        QObject::connect(b, &QAbstractButton::clicked, m_form, ErrorBoundary::Guarded(std::move(handler)));
}

QLabel* FormBuilder::Label(const QString& name, const QString& caption, TwipsRect r) const
{
    auto* l = new QLabel(caption, m_parent);
    Place(l, name, r);
    // The caption sits at the left and is centred vertically, whatever the rectangle's height.
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The length is looked up in the schema once, when the limit is made; the column is kept as
// "table.column".
TextLimit::TextLimit(const char* table, const char* column)
    : m_most(StoredTextLength(QString::fromLatin1(table), QString::fromLatin1(column))),
      m_column(QString::fromLatin1(table) + QLatin1Char('.') + QString::fromLatin1(column))
{
}

QLineEdit* FormBuilder::Text(const QString& name, TwipsRect r, TextLimit limit) const
{
    auto* t = new QLineEdit(m_parent);
    Place(t, name, r);
    t->setMaxLength(limit.Most());
    // Characters and Unsaved leave the column empty, so only boxes tied to a stored column carry
    // the property.
    if (!limit.Column().isEmpty()) t->setProperty(kStoredColumn, limit.Column());
    return t;
}

QLineEdit* FormBuilder::Password(const QString& name, TwipsRect r, TextLimit limit) const
{
    QLineEdit* t = Text(name, r, limit);
    // Built through Text, so a password box gets the same limit and stored-column property as any
    // text box.
    t->setEchoMode(QLineEdit::Password);
    return t;
}

QPushButton* FormBuilder::Button(const QString& name, const QString& caption, TwipsRect r, Handler onClick) const
{
    return Clickable<QPushButton>(name, caption, r, std::move(onClick));
}

QGroupBox* FormBuilder::Frame(const QString& name, const QString& caption, TwipsRect r) const
{
    auto* g = new QGroupBox(caption, m_parent);
    Place(g, name, r);
    return g;
}

FlexGrid* FormBuilder::Grid(const QString& name, TwipsRect r) const
{
    auto* g = new FlexGrid(m_parent);
    Place(g, name, r);
    return g;
}

QRadioButton* FormBuilder::Option(const QString& name, const QString& caption, TwipsRect r, Handler onClick) const
{
    return Clickable<QRadioButton>(name, caption, r, std::move(onClick));
}

QCheckBox* FormBuilder::Check(const QString& name, const QString& caption, TwipsRect r, Handler onClick) const
{
    return Clickable<QCheckBox>(name, caption, r, std::move(onClick));
}

QComboBox* FormBuilder::Combo(const QString& name, TwipsRect r) const { return Add<QComboBox>(name, r); }
DTPicker* FormBuilder::Date(const QString& name, TwipsRect r) const { return Add<DTPicker>(name, r); }
MaskEdBox* FormBuilder::Mask(const QString& name, TwipsRect r) const { return Add<MaskEdBox>(name, r); }

QProgressBar* FormBuilder::Progress(const QString& name, TwipsRect r) const
{
    auto* p = Add<QProgressBar>(name, r);
    p->setTextVisible(false);
    return p;
}

QTabWidget* FormBuilder::Tabs(const QString& name, TwipsRect r) const { return Add<QTabWidget>(name, r); }

QWidget* FormBuilder::Page(QTabWidget* tabs, const QString& name, const QString& caption) const
{
    // Made without a parent; addTab gives the page to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

KeyedMenu* FormBuilder::MenuBar(const QString& name, KeyHandler onClick, bool shown) const
{
    // The bar belongs to the form even when this builder's container is a frame.
    auto* bar = new QMenuBar(m_form);
    bar->setObjectName(name + QStringLiteral("Bar"));
    bar->setVisible(shown);
    auto* menu = new KeyedMenu(bar, m_form);
    menu->setObjectName(name);
    // The signal gives an entry's numeric id; KeyOf turns it into the key passed to onClick.
    QObject::connect(menu, &KeyedMenu::Click, m_form, [menu, onClick = std::move(onClick)](qint32 id) {
        if (onClick) onClick(menu->KeyOf(id));
    });
    if (!shown) {
        // The entries' shortcuts reach the form while the bar is hidden.
        QObject::connect(menu, &KeyedMenu::Added, m_form, [form = m_form](QAction* action) {
            if (action->shortcut().isEmpty()) return;
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            form->addAction(action);
        });
    }
    return menu;
}

QMenu* FormBuilder::PopUp(const QString& name, const QString& caption, std::initializer_list<MenuItem> items) const
{
    // Parented to the form; items without a handler are added but connect nothing.
    auto* menu = new QMenu(caption, m_form);
    menu->setObjectName(name);
    for (const MenuItem& item : items) {
        QAction* a = menu->addAction(item.caption);
        a->setObjectName(item.name);
        if (item.onClick)
            QObject::connect(a, &QAction::triggered, m_form, ErrorBoundary::Guarded(item.onClick));
    }
    return menu;
}

} // namespace tallora
