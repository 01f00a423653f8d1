#pragma once
// The twips form builder: every control of a screen is made by one call that names it, puts it
// at a rectangle given in twips and, for the controls that have one, connects its click.
//
//   FormBuilder form(this);                                   // controls go on the screen
//   form.Size(7410, 6185);                                    // the screen's fixed size
//   txtSearch = form.Text("txtSearch", {840, 120, 4095, 315}, TextLimit::Unsaved());
//   txtCode = form.Text("txtCode", {840, 520, 1200, 315}, {"tbcHoliday", "Code"});
//   auto* fraAll = form.Frame("fraAll", "All Employees", {5100, 420, 2100, 1380});
//   cmdProcessAll = form.In(fraAll).Button("cmdProcessAll", "Process", {180, 300, 1740, 420},
//                                          [this] { cmdProcessAll_Click(); });
//
// Names become the controls' objectName, so code, tests and the screen descriptions speak the
// same names; a name with an index is written as the control array writes it ("txtEntry(3)",
// see Indexed). Click handlers are connected with the screen as context, so they die with it.
#include "platform/ui/Placement.h"
#include "platform/ui/Units.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QMenu;

namespace tallora {

class DTPicker;
class FlexGrid;
class KeyedMenu;
class MaskEdBox;

// A rectangle in twips: left, top, width, height.
struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    QRect Pixels() const
    {
        return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    }
};

// What a text box takes. A box whose text is saved takes no more characters than the stored
// column holds: {"tbcHoliday", "Code"} (the length read from the schema); a box of a number
// takes its digits (Characters(n)); a box whose text is saved nowhere (a search, a value shown,
// a grid's editor, which its grid limits for each column) takes any length (Unsaved()).
class TextLimit {
public:
    TextLimit(const char* table, const char* column);
    static TextLimit Characters(int most) { return TextLimit(most); }
    static TextLimit Unsaved() { return TextLimit(32767); }
    int Most() const { return m_most; }
    // The stored column ("tbcHoliday.Code"), "" for the others. The box carries it as its
    // property kStoredColumn, so that a crawl over the screens finds the boxes of a table's key.
    QString Column() const { return m_column; }

private:
    explicit TextLimit(int most) : m_most(most) {}
    int m_most;
    QString m_column;
};

// The name of the property that carries a text box's stored column (TextLimit::Column).
inline constexpr const char* kStoredColumn = "storedColumn";

// The name of element `index` of a control array: "txtEntry(3)".
QString Indexed(const char* name, int index);

class FormBuilder {
public:
    using Handler = std::function<void()>;

    // Controls go on `form`; handlers are connected with `form` as their context.
    explicit FormBuilder(QWidget* form);

    // A builder that puts its controls inside `container` (a frame or a tab page) of the same form.
    FormBuilder In(QWidget* container) const;
    QWidget* Container() const { return m_parent; }

    // The form as a screen of the registry: its name, its caption, where it opens in the main
    // window (see Placement), and destroyed when it closes.
    void Screen(const QString& name, const QString& caption, Placement placement = Placement::Cascaded) const;
    // The form's fixed size in twips.
    void Size(int widthTwips, int heightTwips) const;

    QLabel* Label(const QString& name, const QString& caption, TwipsRect r) const;
    // A text box: how much it takes is said by every screen for every box (TextLimit).
    QLineEdit* Text(const QString& name, TwipsRect r, TextLimit limit) const;
    // A text box whose typing is masked (passwords).
    QLineEdit* Password(const QString& name, TwipsRect r, TextLimit limit) const;
    QPushButton* Button(const QString& name, const QString& caption, TwipsRect r, Handler onClick = {}) const;
    QGroupBox* Frame(const QString& name, const QString& caption, TwipsRect r) const;
    FlexGrid* Grid(const QString& name, TwipsRect r) const;
    QRadioButton* Option(const QString& name, const QString& caption, TwipsRect r, Handler onClick = {}) const;
    QCheckBox* Check(const QString& name, const QString& caption, TwipsRect r, Handler onClick = {}) const;
    QComboBox* Combo(const QString& name, TwipsRect r) const;
    DTPicker* Date(const QString& name, TwipsRect r) const;
    MaskEdBox* Mask(const QString& name, TwipsRect r) const;
    QProgressBar* Progress(const QString& name, TwipsRect r) const;
    QTabWidget* Tabs(const QString& name, TwipsRect r) const;
    // A page of a tab control, named, with the tab's caption; controls go on it through In(page).
    QWidget* Page(QTabWidget* tabs, const QString& name, const QString& caption) const;

    // The form's menu bar (named name + "Bar") with its keyed entries (KeyedMenu, named `name`);
    // onClick gets the key of the entry chosen. A bar that is not shown serves only its entries'
    // shortcuts, anywhere on the form.
    using KeyHandler = std::function<void(const QString& key)>;
    KeyedMenu* MenuBar(const QString& name, KeyHandler onClick, bool shown = true) const;
    // A pop-up menu of the form, named, with named items in order; shown by the form's code.
    struct MenuItem {
        QString name;
        QString caption;
        Handler onClick;
    };
    QMenu* PopUp(const QString& name, const QString& caption, std::initializer_list<MenuItem> items) const;

    // Any other control: created on the container, named and placed.
    template <class W> W* Add(const QString& name, TwipsRect r) const
    {
        auto* w = new W(m_parent);
        Place(w, name, r);
        return w;
    }

private:
    FormBuilder(QWidget* form, QWidget* parent) : m_form(form), m_parent(parent) {}
    void Place(QWidget* w, const QString& name, TwipsRect r) const;
    void OnClick(QObject* sender, Handler handler) const;
    template <class B> B* Clickable(const QString& name, const QString& caption, TwipsRect r, Handler onClick) const
    {
        auto* b = new B(caption, m_parent);
        Place(b, name, r);
        OnClick(b, std::move(onClick));
        return b;
    }

    QWidget* m_form;
    QWidget* m_parent;
};

} // namespace tallora
