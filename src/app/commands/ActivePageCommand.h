#pragma once

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"

// Runs Owner's Handler with the page in front whenever the command is triggered; without a page
// the command does nothing, as every page command.
template<typename Group>
void OnActivePage(const TCommands &Commands, TCommandId Id, TPageList &Pages, Group *Owner,
                  void (Group::*Handler)(TFrmWeb *Page))
{
    Commands.OnExecute(Id, Owner, [&Pages, Owner, Handler] {
        if (TFrmWeb *page = Pages.ActivePage())
            (Owner->*Handler)(page);
    });
}
