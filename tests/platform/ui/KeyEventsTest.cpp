#include "platform/ui/KeyCodes.h"
#include <QLineEdit>
#include <QTest>
#include "tests/support/Printers.h"
#include <gtest/gtest.h>

using namespace tallora;

// The key filters of the program's text boxes: cancel a key, type another character instead.
TEST(KeyEvents, AHandlerCancelsOrReplacesTheTypedCharacter)
{
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("txtSearch"));
    window.show();
    QLineEdit* txtSearch = window.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    KeyEvents* keys = KeyEvents::Watch(txtSearch);
    EXPECT_EQ(KeyEvents::Watch(txtSearch), keys);   // one watcher per control

    QList<int> codes;
    QObject::connect(keys, &KeyEvents::KeyDown, keys, [&](int& code, int shift) { codes << code * 10 + shift; });
    QObject::connect(keys, &KeyEvents::KeyPress, keys, [](int& ascii) {
        if (ascii == '\'')
            ascii = '`';                                 // an apostrophe becomes a back-quote
        else if (ascii >= 'a' && ascii <= 'z')
            ascii = ascii - 'a' + 'A';                   // letters are upper-cased
        else if (ascii == '-')
            ascii = 0;                                   // the minus sign is refused
    });
    QTest::keyClicks(txtSearch, "o'neil-1");
    EXPECT_EQ(txtSearch->text(), QStringLiteral("O`NEIL1"));
    QTest::keyClick(txtSearch, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(codes.last(), 120 * 10 + vbShiftMask);
    QTest::keyClick(txtSearch, Qt::Key_Return);
    EXPECT_EQ(codes.last(), 130);
}
