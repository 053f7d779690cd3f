#include "app/dialogs/FindBar.h"

#include "app/pages/PageList.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>

TFindBar::TFindBar(TPageList &Pages, QMdiArea *Frame, QWidget *parent)
    : QToolBar(QStringLiteral("查找"), parent),
      m_pages(Pages),
      m_field(new QLineEdit(this)),
      m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("tblFindBar"));
    setMovable(false);
    // Only Ctrl+F brings the bar up; it is not one of the bars a person switches on and off.
    toggleViewAction()->setVisible(false);
    hide();

    addWidget(new QLabel(QStringLiteral("查找"), this));
    m_field->setObjectName(QStringLiteral("edtFind"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    addWidget(m_field);
    connect(m_field, &QLineEdit::textEdited, this, &TFindBar::Restart);
    connect(addAction(QStringLiteral("下一个")), &QAction::triggered, this,
            [this] { Find(TPageContent::TFindDirection::Forward); });
    connect(addAction(QStringLiteral("上一个")), &QAction::triggered, this,
            [this] { Find(TPageContent::TFindDirection::Backward); });
    m_matchCase = addAction(QStringLiteral("区分大小写"));
    m_matchCase->setCheckable(true);
    connect(m_matchCase, &QAction::toggled, this, &TFindBar::Restart);
    m_result->setObjectName(QStringLiteral("lblFindResult"));
    m_result->setMinimumWidth(m_result->fontMetrics().horizontalAdvance(QStringLiteral("000/000")));
    addWidget(m_result);

    connect(addAction(QStringLiteral("关闭")), &QAction::triggered, this, &TFindBar::Close);

    connect(Frame, &QMdiArea::subWindowActivated, this, [this] {
        if (!isHidden() && m_pages.ActivePage() != m_searched)
            Restart();
    });
}

void TFindBar::Open()
{
    if (isHidden()) {
        show();
        Restart();
    }
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void TFindBar::Close()
{
    StopFinding();
    ShowNoMatch(false);
    m_result->clear();
    // The focus goes to the page first: a hidden field would pass it on to the next widget in
    // the window, which may be another page's, and that page would come to the front.
    if (TFrmWeb *page = m_pages.ActivePage())
        page->FocusDocument();
    hide();
}

QString TFindBar::ResultText() const
{
    return m_result->text();
}

bool TFindBar::event(QEvent *event)
{
    // Esc in the bar closes it rather than stopping the page's load.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QToolBar::event(event);
}

void TFindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        Close();
    else
        QToolBar::keyPressEvent(event);
}

bool TFindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Find(key->modifiers() & Qt::ShiftModifier ? TPageContent::TFindDirection::Backward
                                                      : TPageContent::TFindDirection::Forward);
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void TFindBar::Find(TPageContent::TFindDirection Direction)
{
    TFrmWeb *page = m_pages.ActivePage();
    if (page != m_searched)
        StopFinding();
    if (!page || m_field->text().isEmpty()) {
        ShowNoMatch(false);
        m_result->clear();
        return;
    }
    m_searched = page;
    const int request = ++m_request;
    page->Content().FindText(
        m_field->text(), Direction, m_matchCase->isChecked(),
        [bar = QPointer<TFindBar>(this), request](const TPageContent::TFindResult &Result) {
            if (bar && request == bar->m_request)
                bar->ShowResult(Result);
        });
}

// A new search from the first match: the text, the case rule or the page changed.
void TFindBar::Restart()
{
    StopFinding();
    Find(TPageContent::TFindDirection::Forward);
}

void TFindBar::StopFinding()
{
    ++m_request;
    if (m_searched)
        m_searched->Content().StopFinding();
    m_searched = nullptr;
}

void TFindBar::ShowResult(const TPageContent::TFindResult &Result)
{
    const bool noMatch = Result.numberOfMatches == 0;
    ShowNoMatch(noMatch);
    m_result->setText(
        noMatch ? QString::fromUtf8(NoMatchText)
                : QStringLiteral("%1/%2").arg(Result.activeMatch).arg(Result.numberOfMatches));
}

void TFindBar::ShowNoMatch(bool NoMatch)
{
    QPalette tinted;
    if (NoMatch)
        tinted.setColor(QPalette::Base, QColor(255, 170, 170));
    // A palette with no colour of its own set gives the field back its usual colours.
    m_field->setPalette(tinted);
}
