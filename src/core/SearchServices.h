#pragma once

#include <QList>
#include <QString>

// The search services that words typed into the address box can go to. Each address has "%s"
// where the words go; a person may give an address of their own in the same form.
namespace SearchServices {

struct Service
{
    QString name;
    QString address;
};

const QList<Service> &Known();
// The one used until the person chooses another.
const Service &Default();
// Whether Address can take the words: it has "%s" and is a web address.
bool IsUsable(const QString &Address);

} // namespace SearchServices
