/*
 * Expands the KORVANI_COMMAND_TABLE macro once into a static list of TCommandSpec rows. TCommands
 * turns each row into a QAction owned by Owner and stored under its id. OnExecute ties a handler
 * to a command. AssignPictures sets icons later by looking up each row's image index in the
 * Pictures table.
 */
#include "app/menus/CommandTable.h"

#include "platform/shell/ErrorReport.h"
#include "platform/shell/ThemePicture.h"

#include <QAction>
#include <QActionGroup>
#include <QHash>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace {

// Freedesktop names for the pictures the commands use; a picture the theme lacks falls back to
// a standard one of the style.
struct Picture
{
    int index;
    const char *themeName;
    QStyle::StandardPixmap fallback;
};

// Not every index is listed; ToolBarImage gives an empty icon for a missing one, for example 5.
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
// Each row becomes {TCommandId::Name, "Name", rest}, so the remaining row values must follow
// TCommandSpec's member order after Name.
#define KORVANI_COMMAND_SPEC(Name, ...) {TCommandId::Name, #Name, __VA_ARGS__},
    // The static list is built on the first call, and every later call returns the same list.
    static const QList<TCommandSpec> table = {KORVANI_COMMAND_TABLE(KORVANI_COMMAND_SPEC)};
#undef KORVANI_COMMAND_SPEC
    return table;
}

QIcon ToolBarImage(int Index)
{
    for (const Picture &picture : Pictures) {
        if (picture.index == Index)
            return ThemePicture(picture.themeName, picture.fallback);
    }
    return QIcon();
}

TCommands::TCommands(QWidget *Owner)
{
    QHash<int, QActionGroup *> groups;
    for (const TCommandSpec &spec : CommandTable()) {
        auto *action = new QAction(QString::fromUtf8(spec.Caption), Owner);
        action->setObjectName(QString::fromLatin1(spec.Name));
        action->setProperty("Category", QString::fromUtf8(spec.Category));
        // With an empty hint the tooltip falls back to the caption while the status tip stays
        // empty.
        action->setToolTip(*spec.Hint ? QString::fromUtf8(spec.Hint) : action->text());
        action->setStatusTip(QString::fromUtf8(spec.Hint));
        action->setShortcut(QKeySequence(spec.ShortCut));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(spec.AutoCheck);
        action->setChecked(spec.Checked);
        if (spec.GroupIndex != 0) {
            // A reference into the hash, so a new group is stored under its index. Rows sharing a
            // non-zero GroupIndex get one group that allows at most one checked action but also
            // none.
            QActionGroup *&group = groups[spec.GroupIndex];
            if (!group) {
                group = new QActionGroup(Owner);
                group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
            }
            group->addAction(action);
        }
        Owner->addAction(action);
        // Each action fills the slot of its id, which operator[] reads.
        m_actions[std::size_t(spec.Id)] = action;
    }
}

void TCommands::OnExecute(TCommandId Id, QObject *Context, std::function<void()> Handler) const
{
    // The connection ends when Context is destroyed. Handler is moved into the lambda, and
    // ErrorReport::Guard runs it.
    QObject::connect((*this)[Id], &QAction::triggered, Context,
                     [Handler = std::move(Handler)] { ErrorReport::Guard(Handler); });
}

void TCommands::AssignPictures() const
{
    for (const TCommandSpec &spec : CommandTable()) {
        // Rows with ImageIndex -1 keep no icon.
        if (spec.ImageIndex >= 0)
            (*this)[spec.Id]->setIcon(ToolBarImage(spec.ImageIndex));
    }
}
