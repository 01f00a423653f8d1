#pragma once
// Acts on a screen that the code under test loads and runs modally (the company list at
// start-up): once the registry has loaded a T, `act` runs on it from the dialog's event loop.
//
//   WhenLoaded<frmSelectCompany>([](frmSelectCompany& list) { list.cmdExit->click(); });
//   StartUp(options);
#include "platform/ui/ScreenRegistry.h"

#include <QTimer>
#include <functional>
#include <memory>

namespace tallora::test {

template <class T> void WhenLoaded(std::function<void(T&)> act)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&Screens(), &ScreenRegistry::ScreenLoaded, [act, connection](QWidget* screen) {
        auto* loaded = qobject_cast<T*>(screen);
        if (!loaded) return;
        QObject::disconnect(*connection);
        QTimer::singleShot(0, loaded, [act, loaded] { act(*loaded); });
    });
}

} // namespace tallora::test
