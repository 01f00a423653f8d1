#pragma once
// The main window over the demo organisation (logged in as ADMIN), reached as the program
// reaches it (MainForm()), with this folder's actions and screens registered and every text
// sent recorded.
#include "../mainwindow/MainWindowFixture.h"

#include "core/MainWindowHost.h"
#include "core/frmProgressWait.h"
#include "platform/ui/ScreenRegistry.h"
#include "server/PasswordHash.h"
#include "toplevel/Registration.h"
#include "toplevel/TopLevelActions.h"

#include <QTest>

namespace tallora::test {

class TopLevelFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        RegisterTopLevel();
        InstallMainWindow();
    }

    void TearDown() override
    {
        Screens().UnloadAll();
        delete MainForm();
        SetMainWindowHost(nullptr);
        MainWindowFixture::TearDown();
    }

    frmMDIMain& Main()
    {
        if (!MainForm())
            MainWindow().Load();
        return *MainForm();
    }

    // Runs a command key as the menu does (through the dispatcher and its error handling).
    void Run(const QString& key) { Main().RunCommand(key); }

    // A value as the database stores it (date-times as "yyyy-MM-dd HH:mm:ss").
    static QString Text(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return v.toString();
    }
    QString Scalar(const QString& sqliteQuery, const QVariantList& params = {})
    {
        return Text(srv->engine().scalar(sqliteQuery, params));
    }
    // The rows of a query on the engine, as texts (NULL as "<NULL>").
    std::vector<QStringList> rows(const QString& sqliteQuery, const QVariantList& params = {})
    {
        std::vector<QStringList> out;
        for (const QVariantList& r : srv->engine().query(sqliteQuery, params).rows) {
            QStringList line;
            for (const QVariant& v : r)
                line << (v.isNull() ? QStringLiteral("<NULL>") : Text(v));
            out.push_back(line);
        }
        return out;
    }
    int Count(const QString& sqliteQuery, const QVariantList& params = {}) { return Scalar(sqliteQuery, params).toInt(); }

    // Stores the menu password as the settings screen does.
    void StoreMenuPassword(const QString& password)
    {
        srv->run(QStringLiteral("SHAREDSP_SAVE_NEWMENUPASSWORD '") + password + QStringLiteral("','1', 'ADMIN' "));
    }

    bool WaitWindowOpen() const { return Screens().Find<frmProgressWait>() != nullptr; }
};

} // namespace tallora::test
