/*
 * Builds the surroundings a test process needs before its application starts. PrepareEnvironment
 * points the home and XDG folders into the given temporary directory, sets the platform variables
 * and then runs the engine's own setup. RecordErrorReports sends every error report into one
 * process-wide list, and TakeErrorReports drains that list.
 */
#include "support/TestMain.h"

#include "platform/shell/EngineEnvironment.h"
#include "platform/shell/ErrorReport.h"

#include <QDir>

#include <unistd.h>

#include <utility>

namespace TestSupport {

namespace {
// A function-local static is built on first use, so the handler can append to it no matter when it
// is first called.
QStringList &Reports()
{
    static QStringList reports;
    return reports;
}
} // namespace

void PrepareEnvironment(QTemporaryDir &home)
{
    const QString root = home.path();
    const auto point = [&root](const char *variable, const QString &folder) {
        const QString path = root + QLatin1Char('/') + folder;
        QDir().mkpath(path);
        qputenv(variable, path.toLocal8Bit());
    };
    point("HOME", QString());
    point("XDG_DATA_HOME", QStringLiteral("data"));
    point("XDG_CONFIG_HOME", QStringLiteral("config"));
    point("XDG_CACHE_HOME", QStringLiteral("cache"));
    point("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // The XDG base directory rules expect the runtime folder to be reachable by its owner alone,
    // so this sets it to 0700.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses its sandbox to root; the suite may run as root in a container.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Runs last, once every variable above is in place.
    EngineEnvironment::Prepare();
}

void RecordErrorReports()
{
    ErrorReport::SetHandler([](const QString &text) { Reports().append(text); });
}

QStringList TakeErrorReports()
{
    // std::exchange hands back the collected texts and leaves an empty list behind, so each report
    // is returned to exactly one caller.
    return std::exchange(Reports(), {});
}

} // namespace TestSupport
