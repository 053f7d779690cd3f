#include "platform/shell/EngineEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace EngineEnvironment {

namespace {
constexpr int ThreadHeaps = 2;

void AppendChromiumFlag(const QByteArray &flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

// glibc gives each busy thread a heap of its own, up to eight per core. The engine's many
// threads then leave freed memory scattered over them, and a browser that opens and closes pages
// all day grows by half within a few hundred pages. Two heaps keep it level. The engine's helper
// processes read the same limit from their environment; a limit the user set is kept.
void LimitThreadHeaps()
{
    // glibc read a limit set before the start on its own.
    if (qEnvironmentVariableIsSet(MallocArenaVariable))
        return;
    qputenv(MallocArenaVariable, QByteArray::number(ThreadHeaps));
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, ThreadHeaps);
#endif
}
} // namespace

void Prepare()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if (offscreen || !QFileInfo::exists(QStringLiteral("/dev/dri")))
        AppendChromiumFlag("--disable-gpu");
    LimitThreadHeaps();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace EngineEnvironment
