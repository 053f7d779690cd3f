#pragma once

#include "support/ShellFixture.h"
#include "support/TestMain.h"

#include <QObject>

#include <memory>

// A test case that gets a fresh main window for every test function and fails any test that
// left an error report behind.
class ShellTestCase : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    void cleanup()
    {
        m_shell.reset();
        QCOMPARE(TestSupport::TakeErrorReports(), QStringList());
    }

protected:
    std::unique_ptr<ShellFixture> m_shell;
};
