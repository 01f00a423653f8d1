#pragma once
// MaskEdBox: a text box with an input mask, for dates ("##/##/####") and date-times
// ("##/##/#### ##:##").
//
// The box always shows its whole mask: typed characters in the input positions, the prompt
// character ("-" by default, or "_") in the positions not typed yet, the mask's separators
// in between. So an empty date-time box shows "--/--/---- --:--", and 21 August 2007 with the
// hour 10 typed and no minutes shows "08/21/2007 10:--".
//
//   DisplayText()   the text as shown, prompts included          "08/21/2007 10:--"
//   Digits()        the typed characters alone, left to right     "0821200710"
//   setDigits(t)    fills the input positions from the left with the digits of t; a text
//                   already laid out like the mask ("08/21/2007 22:30", or with prompt
//                   characters in untyped positions) is taken position by position. Characters
//                   that do not fit a position are left out.
//
// Typing a character writes it into the next input position at or after the cursor (over a
// selection, the selected positions are emptied first) and moves the cursor past the
// separators that follow; typing a separator at its own position steps over it; Backspace and
// Delete empty a position. A character that does not fit the mask is refused.
// Mask codes: # digit, 9 digit, ? letter, A or a letter or digit, & or C any character;
// anything else is a separator, "\" makes the next code a separator. An empty mask makes the
// box a plain text box.
//
// Events as in the program: KeyDown(int& keyCode, int shift) and KeyPress(int& keyAscii) before
// the box handles the key (set to 0 to cancel it), Change() after every change of the text.
// Properties follow the getter/setter style of FlexGrid: Mask()/setMask(), PromptChar()/
// setPromptChar(), SelStart()/setSelStart(), SelLength()/setSelLength(). Use setDigits (not
// QLineEdit::setText) to write the box.
#include <QLineEdit>
#include <QString>
#include <vector>

namespace tallora {

class MaskEdBox : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdBox(QWidget* parent = nullptr);
    MaskEdBox(const QString& mask, QWidget* parent = nullptr);

    QString Mask() const { return m_mask; }
    void setMask(const QString& mask);          // empties the box
    using QLineEdit::setMask;                    // QWidget's shape mask stays reachable
    QChar PromptChar() const { return m_prompt; }
    void setPromptChar(QChar prompt);

    QString DisplayText() const;
    QString Text() const { return DisplayText(); }
    QString Digits() const;
    QString ClipText() const { return Digits(); }
    void setDigits(const QString& text);
    // Empties every input position.
    void ClearDigits();
    // True when every input position is typed.
    bool IsComplete() const;

    int SelStart() const;
    void setSelStart(int start);                // moves the cursor, no selection
    int SelLength() const;
    void setSelLength(int length);              // selects from SelStart

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void KeyUp(int& keyCode, int shift);
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    struct Position {
        QChar code;       // the mask code of an input position, null for a separator
        QChar literal;    // the separator shown
    };
    void parseMask();
    bool accepts(int pos, QChar ch) const;
    int nextInput(int from) const;     // first input position >= from, -1 when none
    int previousInput(int before) const;
    int skipSeparators(int from) const;
    void clearRange(int start, int end);
    bool typeChar(QChar ch);
    void show_(int cursor);

    QString m_mask;
    QChar m_prompt = QLatin1Char('-');
    std::vector<Position> m_layout;
    std::vector<QChar> m_typed;        // per layout position; null = not typed
};

} // namespace tallora
