/*
 * Holds the main window's commands as one static table and turns them into QActions.
 * CreateCommands makes an action for each row, groups rows by GroupIndex, and returns the actions
 * keyed by name. AssignCommandPictures later takes each row's ImageIndex to Pictures through
 * ToolBarImage and ThemePicture and sets the icon on the action of that name. It therefore needs
 * the map CreateCommands returned, holding every row that has a picture.
 */
#include "app/CommandTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace {

// An empty combination, so QKeySequence(None) gives a command no shortcut.
constexpr QKeyCombination None{};

QList<TCommandSpec> BuildTable()
{
    const auto alt = [](Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); };
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    const auto key = [](Qt::Key key) { return QKeyCombination(key); };
    // Fields follow TCommandSpec: name, category, caption, hint, shortcut, picture index,
    // checkable, group, checked at start. An empty hint makes the caption serve as the tool tip.
    return {
        {"Ac_Forward", "查看", "前进", "前进", alt(Qt::Key_Right), 1, false, 0, false},
        {"Ac_Back", "查看", "后退", "后退", alt(Qt::Key_Left), 0, false, 0, false},
        {"Ac_Stop", "查看", "停止", "停止", key(Qt::Key_Escape), 2, false, 0, false},
        {"Ac_Refresh", "查看", "刷新", "刷新", key(Qt::Key_F5), 3, false, 0, false},
        {"Ac_Blank", "文件", "空白页", "", ctrl(Qt::Key_N), 9, false, 0, false},
        {"Ac_Go", "文件", "浏览", "", None, 45, false, 0, false},
        {"Ac_CurPage", "文件", "当前页", "", None, -1, false, 0, false},
        {"Ac_Favorites", "查看", "收藏夹", "", ctrl(Qt::Key_I), 6, true, 1, false},
        {"Ac_History", "查看", "历史", "", ctrl(Qt::Key_H), 10, true, 1, false},
        {"Ac_Property", "文件", "属性", "", None, -1, false, 0, false},
        {"Ac_AllowImage", "选项", "允许下载图片", "", None, -1, true, 0, true},
        {"Ac_AllowVideo", "选项", "允许下载视频", "", None, -1, true, 0, true},
        {"Ac_AllowBkSound", "选项", "允许背景音乐", "", None, -1, true, 0, true},
        {"Ac_AllowScript", "选项", "允许执行Script", "", None, -1, true, 0, true},
        {"Ac_AllowActivex", "选项", "下载ACTIVEX", "", None, -1, true, 0, true},
        {"Ac_AllowJava", "选项", "允许执行JAVA", "", None, -1, true, 0, true},
        {"Ac_About", "帮助", "关于", "", key(Qt::Key_F1), -1, false, 0, false},
        {"Ac_Cut", "编辑", "剪切", "", ctrl(Qt::Key_X), 37, false, 0, false},
        {"Ac_Copy", "编辑", "复制", "", ctrl(Qt::Key_C), 25, false, 0, false},
        {"Ac_Paste", "编辑", "粘贴", "", ctrl(Qt::Key_V), 34, false, 0, false},
        {"Ac_SelectAll", "编辑", "全选", "", ctrl(Qt::Key_A), -1, false, 0, false},
        {"Ac_Search", "编辑", "搜索", "", ctrl(Qt::Key_F), -1, false, 0, false},
        {"Ac_Open", "文件", "打开", "", ctrl(Qt::Key_O), 20, false, 0, false},
        {"Ac_SaveAs", "文件", "另存为...", "", ctrl(Qt::Key_S), 24, false, 0, false},
        {"Ac_Print", "文件", "打印", "", ctrl(Qt::Key_P), 7, false, 0, false},
        {"Ac_PrintSet", "文件", "打印设置", "", None, -1, false, 0, false},
        {"Ac_Preview", "文件", "打印预览", "", None, 30, false, 0, false},
        {"Ac_OffLine", "文件", "脱机工作", "", None, 43, true, 0, false},
        {"Ac_Close", "文件", "关闭", "", None, 2, false, 0, false},
        {"Ac_CloseAll", "文件", "关闭所有", "", None, 27, false, 0, false},
        {"Ac_Quit", "文件", "退出", "", None, -1, false, 0, false},
        {"Ac_ViewSource", "编辑", "查看源文件", "", None, 29, false, 0, false},
        {"Ac_HighLight", "编辑", "高亮显示", "", None, -1, false, 0, false},
        {"Ac_IeOption", "选项", "Internet选项", "", None, 15, false, 0, false},
        {"Ac_SendUrlEmail", "文件", "发送邮件链接", "", None, 11, false, 0, false},
        {"Ac_SendPageEmail", "文件", "发送邮件页面", "", None, 44, false, 0, false},
        {"Ac_SendShotCut", "文件", "桌面快捷方式", "", None, -1, false, 0, false},
        {"Ac_HomePage", "查看", "主页", "", alt(Qt::Key_Home), 4, false, 0, false},
        {"Ac_UnDo", "查看", "撤销", "", ctrl(Qt::Key_Z), 23, false, 0, false},
    };
}

// Freedesktop names for the pictures the commands use; a picture the theme lacks falls back to
// a standard one of the style.
struct Picture
{
    int Index;
    const char *ThemeName;
    QStyle::StandardPixmap Fallback;
};

// Only the indexes listed here have pictures. Table rows point at them by index, and two rows may
// share one, as Ac_Stop and Ac_Close both use 2.
constexpr Picture Pictures[] = {
    {0, "go-previous", QStyle::SP_ArrowBack},
    {1, "go-next", QStyle::SP_ArrowForward},
    {2, "process-stop", QStyle::SP_BrowserStop},
    {3, "view-refresh", QStyle::SP_BrowserReload},
    {4, "go-home", QStyle::SP_DirHomeIcon},
    {6, "user-bookmarks", QStyle::SP_DirIcon},
    {7, "document-print", QStyle::SP_FileIcon},
    {9, "document-new", QStyle::SP_FileIcon},
    {10, "document-open-recent", QStyle::SP_FileDialogDetailedView},
    {11, "mail-send", QStyle::SP_FileLinkIcon},
    {15, "preferences-system", QStyle::SP_ComputerIcon},
    {20, "document-open", QStyle::SP_DialogOpenButton},
    {23, "edit-undo", QStyle::SP_ArrowBack},
    {24, "document-save-as", QStyle::SP_DialogSaveButton},
    {25, "edit-copy", QStyle::SP_FileIcon},
    {27, "window-close", QStyle::SP_DialogCloseButton},
    {29, "text-html", QStyle::SP_FileDialogContentsView},
    {30, "document-print-preview", QStyle::SP_FileDialogInfoView},
    {34, "edit-paste", QStyle::SP_FileIcon},
    {37, "edit-cut", QStyle::SP_FileIcon},
    {43, "network-offline", QStyle::SP_DriveNetIcon},
    {44, "mail-message-new", QStyle::SP_FileLinkIcon},
    {45, "go-jump", QStyle::SP_ArrowRight},
};

} // namespace

const QList<TCommandSpec> &CommandTable()
{
    // Built on the first call and kept for the program's life. The language runs this
    // initialization only once, even if threads make the first call together.
    static const QList<TCommandSpec> table = BuildTable();
    return table;
}

QIcon ThemePicture(const char *Name, QStyle::StandardPixmap Fallback)
{
    // The standard picture is made only when needed: making every one up front cost more than
    // the rest of the main window at start-up.
    const QString name = QString::fromLatin1(Name);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name)
                                     : QApplication::style()->standardIcon(Fallback);
}

QIcon ToolBarImage(int Index)
{
    // A linear search of the short list. An index with no entry, such as 5, gives a null icon.
    for (const Picture &picture : Pictures) {
        if (picture.Index == Index)
            return ThemePicture(picture.ThemeName, picture.Fallback);
    }
    return QIcon();
}

void AssignCommandPictures(const QHash<QString, QAction *> &Commands)
{
    for (const TCommandSpec &spec : CommandTable()) {
        // Rows with -1, such as Ac_CurPage, get no picture. The action is looked up by the row's
        // name, so Commands has to hold every row that has a picture.
        if (spec.ImageIndex >= 0)
            Commands.value(QString::fromLatin1(spec.Name))->setIcon(ToolBarImage(spec.ImageIndex));
    }
}

QHash<QString, QAction *> CreateCommands(QWidget *Owner)
{
    QHash<QString, QAction *> commands;
    QHash<int, QActionGroup *> groups;
    for (const TCommandSpec &spec : CommandTable()) {
        auto *action = new QAction(QString::fromUtf8(spec.Caption), Owner);
        const QString name = QString::fromLatin1(spec.Name);
        action->setObjectName(name);
        action->setProperty("Category", QString::fromUtf8(spec.Category));
        // The first character tells an empty hint. The caption then becomes the tool tip, while
        // the status tip set below stays empty.
        action->setToolTip(*spec.Hint ? QString::fromUtf8(spec.Hint) : action->text());
        action->setStatusTip(QString::fromUtf8(spec.Hint));
        action->setShortcut(QKeySequence(spec.ShortCut));
        // WindowShortcut makes the key work anywhere in Owner's window, not only while Owner has
        // focus.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(spec.AutoCheck);
        action->setChecked(spec.Checked);
        if (spec.GroupIndex != 0) {
            // The reference into groups both finds and fills the slot, so rows with the same
            // GroupIndex share one group, created for the first of them.
            QActionGroup *&group = groups[spec.GroupIndex];
            if (!group) {
                group = new QActionGroup(Owner);
                // ExclusiveOptional keeps at most one action checked and lets the checked one be
                // unchecked. With Ac_Favorites and Ac_History in group 1, checking History
                // unchecks Favorites, and unchecking History leaves neither checked.
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        // Adding the action to Owner is what lets its shortcut fire even when it sits on no menu
        // or tool bar.
        Owner->addAction(action);
        commands.insert(name, action);
    }
    return commands;
}
