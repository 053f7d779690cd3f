#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// What a later start of Korvani sends the running one: a quint32 body size, then the addresses
// as QDataStream writes a QStringList (a quint32 count, then for each address a quint32 byte
// length, 0xFFFFFFFF for a null string, and its UTF-16 code units), all big-endian. Every
// version of Korvani writes these same bytes, so that a window and a later start of another
// version understand each other. The reader trusts no number in them: it allocates only for bytes
// that have arrived, and refuses what no Korvani would send.
namespace InstanceMessage {

constexpr qsizetype HeaderSize = 4;
// A hand-off is a few addresses; anything larger is not one of ours.
constexpr qsizetype MaxBodySize = 1 << 20;
constexpr qsizetype MaxAddresses = 1000;
constexpr qsizetype MaxAddressLength = 64 * 1024; // UTF-16 code units

enum class Status { Complete, NeedsMore, Malformed };

struct Decoded
{
    Status status = Status::NeedsMore;
    QStringList addresses; // when Complete
};

QByteArray Encode(const QStringList &Addresses);
// As many of Addresses, in order, as one message holds: those too long are left out, and the
// list ends where the next would pass the limits.
QStringList Fitting(const QStringList &Addresses);
// The bytes received so far: a whole message, the start of one, or something to drop.
Decoded Decode(QByteArrayView Received);

} // namespace InstanceMessage
