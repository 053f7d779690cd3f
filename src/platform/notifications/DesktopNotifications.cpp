#include "platform/notifications/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QWebEngineProfile>

#include <algorithm>
#include <functional>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage Method(const QString &Name)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, Name);
}

// Handle runs when the service has answered Call, unless Context has gone by then.
void WhenAnswered(QObject *Context, const QDBusPendingCall &Call,
                  const std::function<void(const QDBusPendingCall &)> &Handle)
{
    auto *watcher = new QDBusPendingCallWatcher(Call, Context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, Context, [watcher, Handle] {
        watcher->deleteLater();
        Handle(*watcher);
    });
}

// The picture as the service takes it: width, height, bytes per row, alpha, bits per sample,
// samples per pixel, then the pixels in RGBA order.
QDBusArgument ImageData(const QImage &Picture)
{
    const QImage rgba = Picture.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument data;
    data.beginStructure();
    data << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
         << QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
    data.endStructure();
    return data;
}

QVariantMap Hints(const QImage &Icon)
{
    // The service finds the program's name and icon through its desktop entry.
    QVariantMap hints{{QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName()}};
    if (!Icon.isNull())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData(Icon)));
    return hints;
}

} // namespace

TDesktopNotifications::TDesktopNotifications(const QDBusConnection &Bus, QObject *parent)
    : QObject(parent),
      m_bus(Bus),
      m_serviceWatcher(Service, Bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // A service started again numbers its notifications afresh: an old id would reach another
    // program's notification.
    connect(&m_serviceWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &TDesktopNotifications::ForgetShown);
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(TakeAction(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(TakeClosing(uint, uint)));
}

TDesktopNotifications::~TDesktopNotifications()
{
    for (const auto &entry : m_shown) {
        if (entry.second.id)
            CloseInService(*entry.second.id);
    }
}

void TDesktopNotifications::PresentFor(QWebEngineProfile *Profile)
{
    // The profile keeps its presenter, and may outlive this object.
    Profile->setNotificationPresenter([self = QPointer<TDesktopNotifications>(this), Profile](
                                          std::unique_ptr<QWebEngineNotification> Notification) {
        if (self)
            self->Present(Profile, std::move(Notification));
    });
    connect(Profile, &QObject::destroyed, this, [this, Profile] { ForgetProfile(Profile); });
}

void TDesktopNotifications::Present(const QWebEngineProfile *Profile,
                                    std::unique_ptr<QWebEngineNotification> Notification)
{
    const quint64 key = m_nextKey++;
    // Handled after the engine's signal has returned, since handling it deletes the sender.
    connect(
        Notification.get(), &QWebEngineNotification::closed, this,
        [this, key] { CloseFromPage(key); }, Qt::QueuedConnection);
    const uint replacesId = TakeReplaced(Profile, *Notification);
    m_shown.emplace(key, TShown{std::move(Notification), Profile, replacesId, std::nullopt});
    // Asked each time: the desktop may have started another service since the last one.
    WhenAnswered(this, m_bus.asyncCall(Method(QStringLiteral("GetCapabilities"))),
                 [this, key](const QDBusPendingCall &Answer) { Send(key, Answer); });
}

uint TDesktopNotifications::TakeReplaced(const QWebEngineProfile *Profile,
                                         const QWebEngineNotification &Notification)
{
    if (Notification.tag().isEmpty())
        return 0;
    const auto replaced = std::find_if(m_shown.begin(), m_shown.end(), [&](const auto &Entry) {
        return Entry.second.profile == Profile && Entry.second.notification->matches(&Notification);
    });
    if (replaced == m_shown.end())
        return 0;
    // Let go of without closing: the engine knows both by one id, so closing the old one would
    // close the new one in the page. An id still to come closes the old one when it comes.
    const uint id = replaced->second.id.value_or(0);
    m_shown.erase(replaced);
    return id;
}

void TDesktopNotifications::Send(quint64 Key, const QDBusPendingCall &Capabilities)
{
    const auto found = m_shown.find(Key);
    if (found == m_shown.end())
        return; // the page closed it, or another with its tag took its place, meanwhile
    const QDBusPendingReply<QStringList> capabilities = Capabilities;
    if (capabilities.isError()) {
        DropUnshown(Key, capabilities.error());
        return;
    }
    const QWebEngineNotification &notification = *found->second.notification;
    // A service that reads markup in the body must not read the page's text as markup; one that
    // does not would show the escapes. A service that makes links of the body reads its tags
    // whether or not it says so (Dunst does), and would let a page put a link of its own there.
    const QStringList offered = capabilities.value();
    const bool readsMarkup = offered.contains(QStringLiteral("body-markup"))
        || offered.contains(QStringLiteral("body-hyperlinks"))
        || offered.contains(QStringLiteral("body-images"));
    QDBusMessage notify = Method(QStringLiteral("Notify"));
    notify << QCoreApplication::applicationName() << found->second.replacesId
           << QGuiApplication::desktopFileName() << notification.title()
           << (readsMarkup ? notification.message().toHtmlEscaped() : notification.message())
           << QStringList{QStringLiteral("default"), QStringLiteral("打开")}
           << Hints(notification.icon()) << -1;
    WhenAnswered(this, m_bus.asyncCall(notify),
                 [this, Key](const QDBusPendingCall &Answer) { Record(Key, Answer); });
}

void TDesktopNotifications::Record(quint64 Key, const QDBusPendingCall &Answer)
{
    const QDBusPendingReply<uint> reply = Answer;
    if (reply.isError()) {
        DropUnshown(Key, reply.error());
        return;
    }
    const auto found = m_shown.find(Key);
    if (found == m_shown.end()) {
        // The page closed it, or another with its tag came, before the service gave its id.
        CloseInService(reply.value());
        return;
    }
    found->second.id = reply.value();
    found->second.notification->show();
}

void TDesktopNotifications::DropUnshown(quint64 Key, const QDBusError &Error)
{
    qInfo("notifications: a page's notification was not shown: %s", qPrintable(Error.message()));
    m_shown.erase(Key);
}

void TDesktopNotifications::CloseFromPage(quint64 Key)
{
    const auto found = m_shown.find(Key);
    if (found == m_shown.end())
        return;
    if (found->second.id)
        CloseInService(*found->second.id);
    m_shown.erase(found);
}

void TDesktopNotifications::TakeAction(uint Id, const QString &Action)
{
    const auto found = FindById(Id);
    if (found == m_shown.end() || Action != QLatin1String("default"))
        return;
    const QWebEngineNotification &notification = *found->second.notification;
    notification.click();
    Q_EMIT Clicked(notification.origin());
}

void TDesktopNotifications::TakeClosing(uint Id, uint)
{
    const auto found = FindById(Id);
    if (found == m_shown.end())
        return;
    found->second.notification->close();
    m_shown.erase(found);
}

void TDesktopNotifications::ForgetShown()
{
    // One not answered yet stays: the new service answers it.
    std::erase_if(m_shown, [](const TShownMap::value_type &Entry) {
        if (Entry.second.id)
            Entry.second.notification->close();
        return Entry.second.id.has_value();
    });
}

void TDesktopNotifications::ForgetProfile(const QWebEngineProfile *Profile)
{
    std::erase_if(m_shown, [this, Profile](const TShownMap::value_type &Entry) {
        if (Entry.second.profile == Profile && Entry.second.id)
            CloseInService(*Entry.second.id);
        return Entry.second.profile == Profile;
    });
}

void TDesktopNotifications::CloseInService(uint Id)
{
    m_bus.send(Method(QStringLiteral("CloseNotification")) << Id);
}

TDesktopNotifications::TShownMap::iterator TDesktopNotifications::FindById(uint Id)
{
    return std::find_if(m_shown.begin(), m_shown.end(),
                        [Id](const auto &Entry) { return Entry.second.id == Id; });
}
