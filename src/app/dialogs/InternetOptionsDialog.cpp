/*
 * Builds the Internet options dialog from five titled groups, each made by a Create method that
 * also keeps the widgets that accept reads later. The fields start from the InternetSettings
 * values. The clearing buttons act on the engine profile and the history store at once. Confirming
 * the dialog checks the search address and then writes the rest back. The constructor has to call
 * every Create method before the dialog is shown, because accept and ShowSearchAddress use the
 * member pointers those methods set.
 */
#include "app/dialogs/InternetOptionsDialog.h"

#include "core/SearchServices.h"

#include "platform/browser/BrowserProfile.h"
#include "platform/browser/SiteQuestions.h"
#include "platform/history/THistoryStore.h"
#include "platform/shell/InternetSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace {

// Puts Content in a titled box, which takes ownership of the layout; the box has no parent until
// the dialog's layout adopts it.
QGroupBox *Group(const QString &Title, QLayout *Content)
{
    auto *group = new QGroupBox(Title);
    group->setLayout(Content);
    return group;
}

// With autoDefault off, a button that gains focus does not become the default button, so Enter
// still presses OK in the button box.
QPushButton *Button(const QString &Caption, const char *Name)
{
    auto *button = new QPushButton(Caption);
    button->setObjectName(QString::fromLatin1(Name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TInternetOptionsDialog::TInternetOptionsDialog(InternetSettings &Settings,
                                               const QString &CurrentAddress,
                                               QWebEngineProfile *Profile, THistoryStore *History,
                                               const QList<QAction *> &ContentOptions,
                                               QWidget *parent)
    : QDialog(parent),
      m_settings(Settings),
      m_profile(Profile),
      m_history(History),
      m_contentOptions(ContentOptions)
{
    setObjectName(QStringLiteral("InternetOptionsDialog"));
    setWindowTitle(QStringLiteral("Internet选项"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    // The groups stack top to bottom in this order, with OK and Cancel last.
    layout->addWidget(CreateHomePage(CurrentAddress));
    layout->addWidget(CreateSearch());
    layout->addWidget(CreateHistory());
    layout->addWidget(CreateStoredData());
    layout->addWidget(CreateContent());
    layout->addWidget(buttons);
}

QWidget *TInternetOptionsDialog::CreateHomePage(const QString &CurrentAddress)
{
    // The field starts from the stored home page; what is typed here is saved only by accept.
    m_homePage = new QLineEdit(m_settings.HomePage());
    m_homePage->setObjectName(QStringLiteral("homePage"));
    QPushButton *current = Button(QStringLiteral("使用当前页(&C)"), "useCurrent");
    QPushButton *blank = Button(QStringLiteral("使用空白页(&B)"), "useBlank");
    // With no current address, for example an empty string, there is nothing to copy, so the
    // button stays disabled.
    current->setEnabled(!CurrentAddress.isEmpty());
    // CurrentAddress is captured by value, so the copy lives as long as the connection.
    connect(current, &QPushButton::clicked, m_homePage,
            [this, CurrentAddress] { m_homePage->setText(CurrentAddress); });
    connect(blank, &QPushButton::clicked, m_homePage, [this] {
        m_homePage->setText(QString::fromLatin1(InternetSettings::DefaultHomePage));
    });
    auto *choices = new QHBoxLayout;
    choices->addWidget(current);
    choices->addWidget(blank);
    choices->addStretch();
    auto *content = new QVBoxLayout;
    auto *label = new QLabel(QStringLiteral("地址(&R)："));
    label->setBuddy(m_homePage); // Alt+R goes to the field, and the label shows no "&"
    content->addWidget(label);
    content->addWidget(m_homePage);
    content->addLayout(choices);
    return Group(QStringLiteral("主页"), content);
}

// The known services by name, then "自定义" with an address of the person's own.
QWidget *TInternetOptionsDialog::CreateSearch()
{
    m_searchService = new QComboBox;
    m_searchService->setObjectName(QStringLiteral("searchService"));
    // Each known service keeps its address as item data, which findData and ShowSearchAddress look
    // up; the "自定义" item has none.
    for (const SearchServices::Service &service : SearchServices::Known())
        m_searchService->addItem(service.name, service.address);
    m_searchService->addItem(QStringLiteral("自定义"));
    m_searchAddress = new QLineEdit;
    m_searchAddress->setObjectName(QStringLiteral("searchAddress"));
    m_searchAddress->setPlaceholderText(QStringLiteral("https://example.org/search?q=%s"));
    const QString chosen = m_settings.SearchAddress();
    // Only an exact match with a known service's address selects that service. Any other stored
    // address falls to the last item, "自定义", and shows in the field as written.
    const int known = m_searchService->findData(chosen);
    m_searchService->setCurrentIndex(known >= 0 ? known : m_searchService->count() - 1);
    m_searchAddress->setText(chosen);
    // This is called by hand because setCurrentIndex ran before the connection below existed, so
    // no signal reached ShowSearchAddress.
    ShowSearchAddress(m_searchService->currentIndex());
    connect(m_searchService, &QComboBox::currentIndexChanged, this,
            &TInternetOptionsDialog::ShowSearchAddress);
    auto *label = new QLabel(QStringLiteral("在地址栏中键入的字词用此搜索(&S)："));
    label->setBuddy(m_searchService);
    auto *content = new QVBoxLayout;
    content->addWidget(label);
    content->addWidget(m_searchService);
    content->addWidget(m_searchAddress);
    return Group(QStringLiteral("搜索"), content);
}

// A known service shows its address, which only "自定义" lets the person edit.
void TInternetOptionsDialog::ShowSearchAddress(int Choice)
{
    // The "自定义" item has no data, so known is empty for it. Switching from a service to "自定义"
    // therefore leaves that service's address in the field as a starting point that can now be
    // edited.
    const QString known = m_searchService->itemData(Choice).toString();
    m_searchAddress->setReadOnly(!known.isEmpty());
    if (!known.isEmpty())
        m_searchAddress->setText(known);
}

QWidget *TInternetOptionsDialog::CreateHistory()
{
    m_historyDays = new QSpinBox;
    m_historyDays->setObjectName(QStringLiteral("historyDays"));
    // A stored value outside 0 to 999 is clamped into this range by the spin box.
    m_historyDays->setRange(0, 999);
    m_historyDays->setValue(m_settings.HistoryDays());
    auto *content = new QHBoxLayout;
    content->addWidget(new QLabel(QStringLiteral("网页保存在历史记录中的天数：")));
    content->addWidget(m_historyDays);
    content->addStretch();
    return Group(QStringLiteral("历史记录"), content);
}

bool TInternetOptionsDialog::AgreedToDelete(const QString &Caption, const QString &Question)
{
    // Shows the question with "取消" and "删除" as its two answers.
    return ChoseRisky(this, QMessageBox::Question, Caption, Question, QStringLiteral("取消"),
                      QStringLiteral("删除"));
}

QWidget *TInternetOptionsDialog::CreateStoredData()
{
    // Clearing acts at once, as it says; the cleared data cannot come back with "取消". What
    // cannot be had again elsewhere (sign-ins, the record of visits) is asked about first.
    QPushButton *cache = Button(QStringLiteral("清除缓存(&F)"), "clearCache");
    QPushButton *cookies = Button(QStringLiteral("删除 Cookie 和网站数据(&I)"), "clearCookies");
    m_cleared = new QLabel;
    m_cleared->setObjectName(QStringLiteral("cleared"));
    m_cleared->setWordWrap(true);
    // The cache is cleared without asking, since the engine can fetch it again.
    connect(cache, &QPushButton::clicked, this, [this] {
        m_profile->clearHttpCache();
        m_cleared->setText(QStringLiteral("缓存已清除。"));
    });
    connect(cookies, &QPushButton::clicked, this, [this] {
        if (!AgreedToDelete(QStringLiteral("删除 Cookie 和网站数据"),
                            QStringLiteral("确实要删除所有 Cookie 和网站数据吗？"
                                           "你将从已登录的网站退出，删除后无法恢复。")))
            return;
        // For an off-the-record profile the result of ClearSiteData is not used; the message says
        // that the rest lives only in memory.
        if (m_profile->isOffTheRecord()) {
            BrowserProfile::ClearSiteData(m_profile);
            m_cleared->setText(QStringLiteral("Cookie 和缓存已删除；其余网站数据只在内存中，"
                                              "关闭此隐私窗口时删除。"));
            return;
        }
        // A false result from ClearSiteData picks the message that the data folder cannot be
        // written.
        m_cleared->setText(BrowserProfile::ClearSiteData(m_profile)
                               ? QStringLiteral("Cookie 和缓存已删除；本地存储、数据库等其余网站"
                                                "数据将在下次启动 Korvani 时删除。")
                               : QStringLiteral("Cookie 和缓存已删除，但其余网站数据无法删除："
                                                "数据文件夹不可写。"));
    });
    QPushButton *history = Button(QStringLiteral("清除历史记录(&H)"), "clearHistory");
    // Without a history store the button stays disabled, so the handler below runs only when
    // m_history is set.
    history->setEnabled(m_history != nullptr);
    connect(history, &QPushButton::clicked, this, [this] {
        if (!AgreedToDelete(QStringLiteral("清除历史记录"),
                            QStringLiteral("确实要删除所有历史记录吗？删除后无法恢复。")))
            return;
        m_history->Clear();
        // Links to the pages no longer show as visited either.
        m_profile->clearAllVisitedLinks();
        m_cleared->setText(QStringLiteral("历史记录已清除。"));
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cache);
    buttons->addWidget(cookies);
    buttons->addWidget(history);
    buttons->addStretch();
    // What was cleared goes under the buttons, where a longer sentence has the group's width.
    auto *content = new QVBoxLayout;
    content->addLayout(buttons);
    content->addWidget(m_cleared);
    return Group(QStringLiteral("浏览数据"), content);
}

QWidget *TInternetOptionsDialog::CreateContent()
{
    auto *content = new QVBoxLayout;
    // One box is made per action, in the same order, so index i pairs a box with its action in
    // accept. The boxes copy each action's text and check mark only once, at construction.
    for (QAction *option : std::as_const(m_contentOptions)) {
        auto *box = new QCheckBox(option->text());
        box->setChecked(option->isChecked());
        m_contentBoxes.append(box);
        content->addWidget(box);
    }
    return Group(QStringLiteral("内容"), content);
}

void TInternetOptionsDialog::accept()
{
    // If the address fails the check, a warning names the required form and focus goes back to the
    // field. The dialog stays open and nothing is saved.
    const QString search = m_searchAddress->text().trimmed();
    if (!SearchServices::IsUsable(search)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("搜索地址必须是以 http 或 https 开头的网址，"
                                            "并用 %s 表示键入的字词。"));
        m_searchAddress->setFocus();
        return;
    }
    m_settings.SetSearchAddress(search);
    m_settings.SetHomePage(m_homePage->text().trimmed());
    // The store is told only when the number changed and a store exists; the setting itself is
    // written either way.
    if (m_history && m_historyDays->value() != m_settings.HistoryDays())
        m_history->SetKeepDays(m_historyDays->value());
    m_settings.SetHistoryDays(m_historyDays->value());
    for (qsizetype i = 0; i < m_contentOptions.size(); ++i) {
        // Triggering a checkable action flips its mark, so it is triggered only where the box
        // differs, which leaves action and box agreeing.
        if (m_contentBoxes.at(i)->isChecked() != m_contentOptions.at(i)->isChecked())
            m_contentOptions.at(i)->trigger();
    }
    // The dialog closes as accepted only after everything has been written.
    QDialog::accept();
}
