#pragma once

#include "app/window/TApplication.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// Everything a test process sets up before its application object exists: a temporary home
// and data folders (so no test touches the user's own), the engine's environment, and an error
// report that records instead of opening a message box.
namespace TestSupport {

void PrepareEnvironment(QTemporaryDir &home);
void RecordErrorReports();
// Error texts reported since the last call, oldest first.
QStringList TakeErrorReports();

} // namespace TestSupport

#define KORVANI_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        QTemporaryDir home; \
        TestSupport::PrepareEnvironment(home); \
        TApplication app(argc, argv); \
        TestSupport::RecordErrorReports(); \
        TestObject test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
