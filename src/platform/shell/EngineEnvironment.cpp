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
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    if (offscreen || !QFileInfo::exists(QStringLiteral("/dev/dri")))
        AppendChromiumFlag("--disable-gpu");
    LimitThreadHeaps();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString RootWithoutSandboxRefusal()
{
    if (geteuid() != 0)
        return QString();
    const bool sandboxOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
        || qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
    if (sandboxOff)
        return QString();
    return QStringLiteral(
        "korvani：不能以 root 身份运行。\n"
        "网页引擎只在沙盒中显示网页，而沙盒拒绝 root 用户；没有沙盒，"
        "一个恶意网页就能以 root 的权限读写整台计算机。\n"
        "请以普通用户身份运行 Korvani。若确实要以 root 身份运行（例如在一次性的测试容器中），"
        "请自行关闭沙盒：\n"
        "    QTWEBENGINE_DISABLE_SANDBOX=1 korvani\n");
}

bool HasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace EngineEnvironment
