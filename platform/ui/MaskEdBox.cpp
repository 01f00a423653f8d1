/*
 * A line edit that enforces an input mask. The mask is parsed into m_layout, one slot per shown
 * character, each either an input code or a literal. m_typed keeps the character typed into each
 * input slot, null while empty. The shown text is never edited directly: every change updates
 * m_typed, and show_ then rebuilds the text from the layout and moves the cursor. Key handling
 * raises KeyDown, KeyPress and KeyUp with cancellable reference arguments before the mask applies
 * the key; with no mask, the box works as a plain line edit that still raises these signals.
 */
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyCodes.h"
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <optional>

namespace tallora {

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    // With no context menu and no drag and drop, text enters only through the key and input-method
    // handlers below.
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    // Change follows textChanged, so it is raised for changes made in code as well as for typing.
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

MaskEdBox::MaskEdBox(const QString& mask, QWidget* parent) : MaskEdBox(parent) { setMask(mask); }

void MaskEdBox::setMask(const QString& mask)
{
    m_mask = mask;
    parseMask();
    // With a mask, the text can be no longer than the layout; with none, 32767.
    setMaxLength(m_layout.empty() ? 32767 : static_cast<int>(m_layout.size()));
    // parseMask resets the typed characters, so the box starts again empty with the cursor at 0.
    show_(0);
}

void MaskEdBox::setPromptChar(QChar prompt)
{
    m_prompt = prompt;
    show_(cursorPosition());
}

void MaskEdBox::parseMask()
{
    m_layout.clear();
    for (int i = 0; i < m_mask.size(); ++i) {
        const QChar c = m_mask[i];
        // A backslash makes the next character a literal; a backslash at the very end is kept as a
        // literal itself.
        if (c == QLatin1Char('\\') && i + 1 < m_mask.size()) {
            m_layout.push_back({QChar(), m_mask[++i]});
            continue;
        }
        switch (c.unicode()) {
        // These characters are input slots; any other mask character is shown as a literal.
        case '#': case '9': case '?': case 'A': case 'a': case '&': case 'C':
            m_layout.push_back({c, QChar()});
            break;
        default:
            m_layout.push_back({QChar(), c});
        }
    }
    // m_typed always has one element per layout slot, so the two are indexed alike.
    m_typed.assign(m_layout.size(), QChar());
}

bool MaskEdBox::accepts(int pos, QChar ch) const
{
    if (pos < 0 || pos >= static_cast<int>(m_layout.size()))
        return false;
    switch (m_layout[static_cast<size_t>(pos)].code.unicode()) {
    // '#' and '9' take ASCII digits, '?' letters, 'A' and 'a' letters or digits, and '&' and 'C'
    // any printable character; literals take none.
    case '#': case '9': return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    case '?': return ch.isLetter();
    case 'A': case 'a': return ch.isLetterOrNumber();
    case '&': case 'C': return ch.isPrint();
    default: return false;
    }
}

int MaskEdBox::nextInput(int from) const
{
    for (int i = std::max(0, from); i < static_cast<int>(m_layout.size()); ++i)
        if (!m_layout[static_cast<size_t>(i)].code.isNull())
            return i;
    return -1;
}

int MaskEdBox::previousInput(int before) const
{
    // Searches strictly before `before`, clamped to the layout length; gives -1 when no input slot
    // lies before it.
    for (int i = std::min(before, static_cast<int>(m_layout.size())) - 1; i >= 0; --i)
        if (!m_layout[static_cast<size_t>(i)].code.isNull())
            return i;
    return -1;
}

int MaskEdBox::skipSeparators(int from) const
{
    int i = from;
    while (i < static_cast<int>(m_layout.size()) && m_layout[static_cast<size_t>(i)].code.isNull())
        ++i;
    return i;
}

QString MaskEdBox::DisplayText() const
{
    if (m_layout.empty())
        return QLineEdit::text();
    QString out;
    out.reserve(static_cast<int>(m_layout.size()));
    for (size_t i = 0; i < m_layout.size(); ++i) {
        if (m_layout[i].code.isNull())
            out += m_layout[i].literal;
        else
            out += m_typed[i].isNull() ? m_prompt : m_typed[i];
    }
    return out;
}

// Only typed characters are returned, without literals or prompts.
QString MaskEdBox::Digits() const
{
    if (m_layout.empty())
        return QLineEdit::text();
    QString out;
    for (size_t i = 0; i < m_layout.size(); ++i)
        if (!m_layout[i].code.isNull() && !m_typed[i].isNull())
            out += m_typed[i];
    return out;
}

bool MaskEdBox::IsComplete() const
{
    for (size_t i = 0; i < m_layout.size(); ++i)
        if (!m_layout[i].code.isNull() && m_typed[i].isNull())
            return false;
    return true;
}

void MaskEdBox::setDigits(const QString& text)
{
    if (m_layout.empty()) {
        QLineEdit::setText(text);
        return;
    }
    m_typed.assign(m_layout.size(), QChar());
    // A text laid out like the mask: every separator it reaches stands in its place.
    bool laidOut = text.size() <= static_cast<int>(m_layout.size());
    bool coversSeparator = false;
    for (int i = 0; laidOut && i < text.size(); ++i) {
        const Position& p = m_layout[static_cast<size_t>(i)];
        if (p.code.isNull()) {
            coversSeparator = true;
            laidOut = text[i] == p.literal;
        }
    }
    // coversSeparator is needed because a text too short to reach any separator, like "12", must
    // go through the slot-by-slot path.
    if (laidOut && coversSeparator) {
        for (int i = 0; i < text.size(); ++i)
            if (accepts(i, text[i]))
                m_typed[static_cast<size_t>(i)] = text[i];
    } else {
        int pos = nextInput(0);
        for (const QChar ch : text) {
            if (pos < 0)
                break;
            // A character the next slot rejects is dropped, and the slot stays open for the next
            // character.
            if (accepts(pos, ch)) {
                m_typed[static_cast<size_t>(pos)] = ch;
                pos = nextInput(pos + 1);
            }
        }
    }
    show_(0);
}

void MaskEdBox::ClearDigits()
{
    m_typed.assign(m_layout.size(), QChar());
    show_(0);
}

int MaskEdBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void MaskEdBox::setSelStart(int start)
{
    start = std::clamp(start, 0, static_cast<int>(QLineEdit::text().size()));
    deselect();
    setCursorPosition(start);
}

int MaskEdBox::SelLength() const { return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0; }

void MaskEdBox::setSelLength(int length)
{
    const int start = SelStart();
    // The length is clamped so that start plus length stays within the text; 0 removes any
    // selection and leaves the cursor at start.
    length = std::clamp(length, 0, static_cast<int>(QLineEdit::text().size()) - start);
    if (length == 0) {
        deselect();
        setCursorPosition(start);
    } else {
        setSelection(start, length);
    }
}

void MaskEdBox::show_(int cursor)
{
    const QString shown = DisplayText();
    // setText is called only when the text differs, so no needless textChanged and Change are
    // raised.
    if (QLineEdit::text() != shown)
        QLineEdit::setText(shown);
    setCursorPosition(std::clamp(cursor, 0, static_cast<int>(shown.size())));
}

void MaskEdBox::clearRange(int start, int end)
{
    for (int i = std::max(0, start); i < end && i < static_cast<int>(m_typed.size()); ++i)
        m_typed[static_cast<size_t>(i)] = QChar();
}

bool MaskEdBox::typeChar(QChar ch)
{
    int pos = cursorPosition();
    // Typing over a selection first empties its slots and then types at its start.
    if (hasSelectedText()) {
        pos = selectionStart();
        clearRange(pos, pos + static_cast<int>(selectedText().size()));
    }
    // A separator typed at its own place steps over it.
    if (pos < static_cast<int>(m_layout.size()) && m_layout[static_cast<size_t>(pos)].code.isNull()
        && m_layout[static_cast<size_t>(pos)].literal == ch) {
        // In "##/##" with the cursor at 2, typing '/' moves the cursor to 3.
        show_(skipSeparators(pos));
        return true;
    }
    // Otherwise the character goes into the next input slot at or after the cursor: typing '5' at
    // 2 in "##/##" fills slot 3 and puts the cursor at 4.
    const int target = nextInput(pos);
    if (target < 0 || !accepts(target, ch)) {
        // A rejected character changes nothing, but the text is redrawn with the cursor left where
        // it was.
        show_(pos);
        return false;
    }
    m_typed[static_cast<size_t>(target)] = ch;
    show_(skipSeparators(target + 1));
    return true;
}

namespace {

// Raises textEdited when what the user did changed the text, as a plain line edit does: the mask
// writes the box through setText, which raises textChanged only.
class UserEdit {
public:
    explicit UserEdit(QLineEdit* box) : m_box(box), m_before(box->text()) {}
    ~UserEdit()
    {
        // Comparing whole texts means an edit that ends with the same text raises no textEdited.
        if (m_box->text() != m_before) emit m_box->textEdited(m_box->text());
    }
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;

private:
    QLineEdit* m_box;
    QString m_before;
};

} // namespace

void MaskEdBox::keyPressEvent(QKeyEvent* event)
{
    // Declared outside ErrorBoundary::Run, so textEdited is raised after all of the key's
    // handling, once the text is final. Only mask mode needs it, because a plain line edit raises
    // textEdited itself.
    std::optional<UserEdit> edit;
    if (!m_layout.empty()) edit.emplace(this);
    ErrorBoundary::Run([&] {
        int code = VbKeyCode(event);
        if (code != 0) {
            emit KeyDown(code, VbShiftState(event->modifiers()));
            // A KeyDown handler that set the code to 0 has eaten the key.
            if (code == 0) {
                event->accept();
                return;
            }
        }
        if (m_layout.empty()) {
            int ascii = VbKeyAscii(event);
            if (ascii != 0) {
                emit KeyPress(ascii);
                if (ascii == 0) {
                    event->accept();
                    return;
                }
            }
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Paste types the clipboard one character at a time through the mask. Characters the mask
        // rejects are dropped, and separators in the clipboard step over the mask's own.
        if (event == QKeySequence::Paste) {
            const QString clip = QApplication::clipboard()->text();
            for (const QChar ch : clip)
                typeChar(ch);
            event->accept();
            return;
        }
        // Cut empties the selected input slots; literals in the selection are copied but stay in
        // place.
        if (event == QKeySequence::Cut) {
            if (hasSelectedText()) {
                QApplication::clipboard()->setText(selectedText());
                const int start = selectionStart();
                clearRange(start, start + static_cast<int>(selectedText().size()));
                show_(start);
            }
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
            // Only Backspace raises KeyPress, with 8; Delete raises none, so only Backspace can be
            // cancelled that way.
            int ascii = event->key() == Qt::Key_Backspace ? 8 : 0;
            if (ascii) {
                emit KeyPress(ascii);
                if (ascii == 0) {
                    event->accept();
                    return;
                }
            }
            if (hasSelectedText()) {
                const int start = selectionStart();
                clearRange(start, start + static_cast<int>(selectedText().size()));
                show_(start);
            } else if (event->key() == Qt::Key_Backspace) {
                // Backspace empties the nearest input slot before the cursor and moves the cursor
                // to it, skipping literals: with the cursor at 3 in "##/##", it empties slot 1.
                const int p = previousInput(cursorPosition());
                if (p >= 0) {
                    m_typed[static_cast<size_t>(p)] = QChar();
                    show_(p);
                }
            } else {
                // Delete empties the next input slot at or after the cursor and leaves the cursor
                // in place.
                const int p = nextInput(cursorPosition());
                if (p >= 0) {
                    m_typed[static_cast<size_t>(p)] = QChar();
                    show_(cursorPosition());
                }
            }
            event->accept();
            return;
        }
        int ascii = VbKeyAscii(event);
        if (ascii != 0) {
            emit KeyPress(ascii);
            if (ascii == 0) {
                event->accept();
                return;
            }
            // The character, possibly changed by the handler, is typed; control codes such as
            // Enter (13) go on to the line edit below.
            if (ascii >= 32) {
                typeChar(QChar(static_cast<char16_t>(ascii)));
                event->accept();
                return;
            }
        }
        // Cursor movement, selection, copy, Enter and the like are the line edit's own.
        if (event == QKeySequence::Undo || event == QKeySequence::Redo) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void MaskEdBox::keyReleaseEvent(QKeyEvent* event)
{
    ErrorBoundary::Run([&] {
        int code = VbKeyCode(event);
        // KeyUp's arguments are not read back, so a handler cannot cancel the release.
        if (code != 0)
            emit KeyUp(code, VbShiftState(event->modifiers()));
        QLineEdit::keyReleaseEvent(event);
    });
}

void MaskEdBox::inputMethodEvent(QInputMethodEvent* event)
{
    std::optional<UserEdit> edit;
    if (!m_layout.empty()) edit.emplace(this);
    // Without a mask, input methods work as in a plain line edit and raise no KeyPress.
    if (m_layout.empty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Each committed character raises KeyPress, and a handler can drop it with 0 or replace it;
    // pre-edit text is never passed to the line edit.
    for (const QChar ch : event->commitString()) {
        int ascii = ch.unicode();
        emit KeyPress(ascii);
        if (ascii != 0)
            typeChar(QChar(static_cast<char16_t>(ascii)));
    }
    event->accept();
}

} // namespace tallora
