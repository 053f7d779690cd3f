#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class TEmbeddedWB;

// The travel log of one browser control: the steps behind and ahead of its current document,
// nearest first, and travelling several steps in one go. It reads nothing once the control is
// gone or before the control has a document.
class TIETravelLog
{
public:
    // No listing holds more steps of one direction than this.
    static constexpr int MaxEntries = 10;

    enum class TDirection { Back, Forward };

    struct TEntry
    {
        QString Title;
        QString Url;
    };

    // The control whose history is read; none once it is gone.
    TEmbeddedWB *Webbrowser() const;
    void SetWebbrowser(TEmbeddedWB *Webbrowser);

    // At most MaxEntries steps in this direction, the nearest first.
    QList<TEntry> Entries(TDirection Direction) const;
    // Goes Offset steps away from the current document (negative is back); nothing happens when
    // there is no step that far.
    void Travel(int Offset) const;

private:
    bool Connected() const;

    QPointer<TEmbeddedWB> m_webbrowser;
};
