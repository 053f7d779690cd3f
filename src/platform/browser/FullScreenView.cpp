#include "platform/browser/FullScreenView.h"

#include <QAction>
#include <QBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

TFullScreenView::TFullScreenView(QWebEngineView *View) : m_view(View), m_home(View->parentWidget())
{
    setObjectName(QStringLiteral("FullScreenView"));
    m_homeLayout = m_home ? qobject_cast<QBoxLayout *>(m_home->layout()) : nullptr;
    m_homeIndex = m_homeLayout ? m_homeLayout->indexOf(View) : -1;
    // The page's window may close while the page fills the screen: the view goes with it.
    if (m_home)
        connect(m_home, &QObject::destroyed, this, [this] { delete this; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(View);
    // Esc asks the page to leave full screen, as its own control would; the page then tells
    // its view, which gives itself back.
    auto *leave = new QAction(this);
    leave->setShortcut(Qt::Key_Escape);
    connect(leave, &QAction::triggered, View,
            [View] { View->triggerPageAction(QWebEnginePage::ExitFullScreen); });
    addAction(leave);
    showFullScreen();
    View->setFocus();
}

void TFullScreenView::GiveBack()
{
    if (m_homeLayout)
        m_homeLayout->insertWidget(m_homeIndex, m_view);
    else if (m_home)
        m_view->setParent(m_home);
    m_view->show();
    m_view->setFocus();
    hide();
    deleteLater();
}
