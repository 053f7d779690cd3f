/*
 * Gives each tab of the strip an accessible interface of its own, since tabs are painted cells and
 * not widgets. The strip's interface, made by a factory installed once, creates a tab's interface
 * the first time a screen reader asks for that index. It registers that interface with Qt, keeps
 * its id, and deletes those ids when it goes. A tab interface reaches the strip through a QPointer
 * and reads the caption, rect and selection from it on every call.
 */
#include "platform/controls/TabStripAccessible.h"

#include "platform/controls/TPageTabStrip.h"

#include <QPointer>
#include <QWindow>

namespace {

class TabAccessible : public QAccessibleInterface
{
public:
    TabAccessible(TPageTabStrip *strip, int index) : m_strip(strip), m_index(index) { }

    // A null pointer after the strip is gone, or an index past the present tab count, makes the
    // tab invalid and empties its text and rect.
    bool isValid() const override { return m_strip && m_index < m_strip->Count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_strip ? m_strip->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_strip.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description))
            return QString();
        return m_strip->Caption(m_index);
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect local = m_strip->TabRect(m_index);
        // TabRect is in strip coordinates, while accessibility rects are in screen coordinates.
        return QRect(m_strip->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && m_strip->TabIndex() == m_index;
        state.invisible = !m_strip || !m_strip->isVisible();
        return state;
    }

private:
    QPointer<TPageTabStrip> m_strip;
    int m_index;
};

// Qt asks the factory about objects of any type; only a TPageTabStrip gets an interface here, and
// null is returned for everything else.
QAccessibleInterface *CreateForStrip(const QString &, QObject *object)
{
    if (auto *strip = qobject_cast<TPageTabStrip *>(object))
        return new TabStripAccessible(strip);
    return nullptr;
}

} // namespace

TabStripAccessible::TabStripAccessible(TPageTabStrip *strip)
    : QAccessibleWidget(strip, QAccessible::PageTabList)
{
}

TabStripAccessible::~TabStripAccessible()
{
    for (QAccessible::Id id : std::as_const(m_tabInterfaces))
        QAccessible::deleteAccessibleInterface(id);
}

void TabStripAccessible::InstallFactory()
{
    // The static initialiser runs once, so the factory is installed once however many strips are
    // built.
    static const bool installed = [] {
        QAccessible::installFactory(CreateForStrip);
        return true;
    }();
    Q_UNUSED(installed);
}

TPageTabStrip *TabStripAccessible::Strip() const
{
    return static_cast<TPageTabStrip *>(widget());
}

int TabStripAccessible::childCount() const
{
    return Strip()->Count();
}

QAccessibleInterface *TabStripAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Interfaces are cached by index, so a second call for the same tab returns the interface
    // registered first.
    if (const auto known = m_tabInterfaces.constFind(index); known != m_tabInterfaces.cend())
        return QAccessible::accessibleInterface(*known);
    auto *tab = new TabAccessible(Strip(), index);
    m_tabInterfaces.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int TabStripAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (auto it = m_tabInterfaces.cbegin(); it != m_tabInterfaces.cend(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *TabStripAccessible::childAt(int x, int y) const
{
    // A screen point over no tab gives -1, which child rejects with null.
    return child(Strip()->TabAt(Strip()->mapFromGlobal(QPoint(x, y))));
}
