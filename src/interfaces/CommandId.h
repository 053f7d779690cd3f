/*
 * Lists every main-window command once, as rows of the table macro. The macros below expand each
 * row into an enum name and a counted term. The expansions shown here read only the name column.
 * CommandKeys gives the constexpr helpers the rows use for shortcuts. Because TCommandId numbers
 * follow row order, inserting, removing or moving a row renumbers every later command.
 */
#pragma once

#include <QKeyCombination>

// Every command of the main window, in its stored order, one row each: name, category, caption,
// hint, shortcut, picture in the tool bar images (-1 for none), automatic check mark, check
// group (0 for none), checked at start. The command names below are made from these rows, so a
// command that is not in the table does not compile.
#define KORVANI_COMMAND_TABLE(X) \
    X(Ac_Forward, "查看", "前进", "前进", CommandKeys::Alt(Qt::Key_Right), 1, false, 0, false) \
    X(Ac_Back, "查看", "后退", "后退", CommandKeys::Alt(Qt::Key_Left), 0, false, 0, false) \
    X(Ac_Stop, "查看", "停止", "停止", CommandKeys::Plain(Qt::Key_Escape), 2, false, 0, false) \
    X(Ac_Refresh, "查看", "刷新", "刷新", CommandKeys::Plain(Qt::Key_F5), 3, false, 0, false) \
    X(Ac_Blank, "文件", "空白页", "", CommandKeys::Ctrl(Qt::Key_N), 9, false, 0, false) \
    X(Ac_Go, "文件", "浏览", "", CommandKeys::None, 45, false, 0, false) \
    X(Ac_CurPage, "文件", "当前页", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_Favorites, "查看", "收藏夹", "", CommandKeys::Ctrl(Qt::Key_I), 6, true, 1, false) \
    X(Ac_History, "查看", "历史", "", CommandKeys::Ctrl(Qt::Key_H), 10, true, 1, false) \
    X(Ac_Property, "文件", "属性", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_AllowImage, "选项", "允许下载图片", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_AllowVideo, "选项", "允许下载视频", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_AllowBkSound, "选项", "允许背景音乐", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_AllowScript, "选项", "允许执行Script", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_AllowActivex, "选项", "下载ACTIVEX", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_AllowJava, "选项", "允许执行JAVA", "", CommandKeys::None, -1, true, 0, true) \
    X(Ac_About, "帮助", "关于", "", CommandKeys::Plain(Qt::Key_F1), -1, false, 0, false) \
    X(Ac_Cut, "编辑", "剪切", "", CommandKeys::Ctrl(Qt::Key_X), 37, false, 0, false) \
    X(Ac_Copy, "编辑", "复制", "", CommandKeys::Ctrl(Qt::Key_C), 25, false, 0, false) \
    X(Ac_Paste, "编辑", "粘贴", "", CommandKeys::Ctrl(Qt::Key_V), 34, false, 0, false) \
    X(Ac_SelectAll, "编辑", "全选", "", CommandKeys::Ctrl(Qt::Key_A), -1, false, 0, false) \
    X(Ac_Search, "编辑", "搜索", "", CommandKeys::Ctrl(Qt::Key_F), -1, false, 0, false) \
    X(Ac_Open, "文件", "打开", "", CommandKeys::Ctrl(Qt::Key_O), 20, false, 0, false) \
    X(Ac_SaveAs, "文件", "另存为...", "", CommandKeys::Ctrl(Qt::Key_S), 24, false, 0, false) \
    X(Ac_Print, "文件", "打印", "", CommandKeys::Ctrl(Qt::Key_P), 7, false, 0, false) \
    X(Ac_PrintSet, "文件", "打印设置", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_Preview, "文件", "打印预览", "", CommandKeys::None, 30, false, 0, false) \
    X(Ac_OffLine, "文件", "脱机工作", "", CommandKeys::None, 43, true, 0, false) \
    X(Ac_Close, "文件", "关闭", "", CommandKeys::None, 2, false, 0, false) \
    X(Ac_CloseAll, "文件", "关闭所有", "", CommandKeys::None, 27, false, 0, false) \
    X(Ac_Quit, "文件", "退出", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_ViewSource, "编辑", "查看源文件", "", CommandKeys::None, 29, false, 0, false) \
    X(Ac_HighLight, "编辑", "高亮显示", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_IeOption, "选项", "Internet选项", "", CommandKeys::None, 15, false, 0, false) \
    X(Ac_SendUrlEmail, "文件", "发送邮件链接", "", CommandKeys::None, 11, false, 0, false) \
    X(Ac_SendPageEmail, "文件", "发送邮件页面", "", CommandKeys::None, 44, false, 0, false) \
    X(Ac_SendShotCut, "文件", "桌面快捷方式", "", CommandKeys::None, -1, false, 0, false) \
    X(Ac_HomePage, "查看", "主页", "", CommandKeys::Alt(Qt::Key_Home), 4, false, 0, false) \
    X(Ac_UnDo, "查看", "撤销", "", CommandKeys::Ctrl(Qt::Key_Z), 23, false, 0, false) \
    X(Ac_Downloads, "工具", "下载", "", CommandKeys::Ctrl(Qt::Key_J), -1, false, 0, false) \
    X(Ac_PrivateWindow, "文件", "隐私窗口", "", CommandKeys::CtrlShift(Qt::Key_N), -1, false, 0, \
      false)

namespace CommandKeys {
// A default-constructed combination, which rows use to mean no shortcut.
constexpr QKeyCombination None{};
// A key with no modifier, as for Escape, F1 and F5.
constexpr QKeyCombination Plain(Qt::Key Key)
{
    return QKeyCombination(Key);
}
// Alt plus a key, used for back, forward and home.
constexpr QKeyCombination Alt(Qt::Key Key)
{
    return QKeyCombination(Qt::AltModifier, Key);
}
// Ctrl plus a key, used for most file and edit shortcuts.
constexpr QKeyCombination Ctrl(Qt::Key Key)
{
    return QKeyCombination(Qt::ControlModifier, Key);
}
// Ctrl and Shift together, so Ctrl+Shift+N stays apart from the plain Ctrl+N row.
constexpr QKeyCombination CtrlShift(Qt::Key Key)
{
    return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Key);
}
} // namespace CommandKeys

// A command of the main window, by its name in the table.
enum class TCommandId {
// Each row expands to its name and a comma, so the values run from 0 in table order: Ac_Forward is
// 0 and Ac_Back is 1. The count below turns each row into "+1", and the 41 rows give 41.
#define KORVANI_COMMAND_ID(Name, ...) Name,
    // The favorites and history rows share check group 1 with automatic checks. The six permission
    // rows in the options category start checked.
    KORVANI_COMMAND_TABLE(KORVANI_COMMAND_ID)
#undef KORVANI_COMMAND_ID
};

// How many commands the table has.
inline constexpr int CommandCount = 0
#define KORVANI_COMMAND_COUNT(Name, ...) +1
    KORVANI_COMMAND_TABLE(KORVANI_COMMAND_COUNT)
#undef KORVANI_COMMAND_COUNT
    ;
