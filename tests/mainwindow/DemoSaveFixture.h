#pragma once
// The save-rule tests' fixture: the demo on a database file (so that a second client can open
// it), a level-04 user, and the screens a test opened marked saved before they close.
#include "core/UserContext.h"
#include "core/clsCompanySetup.h"
#include "core/clsPayrollSetup.h"
#include "platform/ui/EditScreen.h"
#include "suite/clsFenwood.h"
#include "tests/support/ScreenFixture.h"

#include <QList>
#include <QPointer>

namespace tallora::test {

class DemoSaveTest : public ScreenTest {
protected:
    DemoSaveTest() : ScreenTest(Organisation::Demo, TestDatabase::OnFile{}) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        Ctx().gUserId = QStringLiteral("TKEEPER2");
        Ctx().gUserLevel = QStringLiteral("04");
        Ctx().gListProvider = std::make_unique<Fenwood::clsFenwood>(*db.rec);
        Ctx().gPayrollSetup().PayrollSetup();
        Ctx().gCompanySetup().RefreshCompany();
    }
    void TearDown() override
    {
        for (EditScreen* s : opened)
            if (s) s->MarkSaved();
        ScreenTest::TearDown();
    }

    QList<QPointer<EditScreen>> opened;
};

} // namespace tallora::test
