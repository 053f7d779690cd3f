/*
 * Writes and reads the message of a later start. Encode writes the size header and then the list,
 * Fitting trims a list to what Decode will accept, and Decode checks the header before BodyReader
 * walks the body one number at a time.
 */
#include "platform/shell/InstanceMessage.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <optional>

namespace InstanceMessage {

QByteArray Encode(const QStringList &Addresses)
{
    QByteArray body;
    QDataStream bodyStream(&body, QIODevice::WriteOnly);
    bodyStream << Addresses;
    QByteArray message;
    QDataStream messageStream(&message, QIODevice::WriteOnly);
    messageStream << quint32(body.size());
    return message + body;
}

QStringList Fitting(const QStringList &Addresses)
{
    QStringList fitting;
    // For "ab" and "c" the body is 4 + (4 + 4) + (4 + 2) = 18 bytes, which is the sum this loop
    // reaches.
    qsizetype bodySize = sizeof(quint32); // the count
    for (const QString &address : Addresses) {
        if (address.size() > MaxAddressLength)
            continue;
        bodySize += sizeof(quint32) + 2 * address.size();
        // Checked after the address is counted, so an address that would pass a limit ends the
        // list, rather than being skipped as an overlong one is.
        if (fitting.size() == MaxAddresses || bodySize > MaxBodySize)
            break;
        fitting.append(address);
    }
    return fitting;
}

namespace {

constexpr quint32 NullString = 0xFFFFFFFF;

// Takes numbers and addresses off the front of a whole body, never past its end.
class BodyReader
{
public:
    explicit BodyReader(QByteArrayView body) : m_rest(body) { }

    bool AtEnd() const { return m_rest.isEmpty(); }
    std::optional<quint32> Number();
    // Nothing when the length is odd, too long for an address or past the body's end.
    std::optional<QString> Address();

private:
    QByteArrayView m_rest;
};

std::optional<quint32> BodyReader::Number()
{
    if (m_rest.size() < qsizetype(sizeof(quint32)))
        return std::nullopt;
    const auto number = qFromBigEndian<quint32>(m_rest.data());
    m_rest = m_rest.sliced(sizeof(quint32));
    return number;
}

std::optional<QString> BodyReader::Address()
{
    const std::optional<quint32> bytes = Number();
    // A null string is taken as an empty address.
    if (bytes == NullString)
        return QString();
    // The length is checked against the bytes left before anything is allocated; an odd count
    // cannot be whole UTF-16 code units.
    if (!bytes || *bytes % 2 != 0 || *bytes > MaxAddressLength * 2 || *bytes > m_rest.size())
        return std::nullopt;
    QString address(*bytes / 2, Qt::Uninitialized);
    qFromBigEndian<char16_t>(m_rest.data(), address.size(), address.data());
    m_rest = m_rest.sliced(*bytes);
    return address;
}

Decoded Malformed()
{
    return {Status::Malformed, {}};
}

Decoded DecodeBody(QByteArrayView body)
{
    BodyReader reader(body);
    const std::optional<quint32> count = reader.Number();
    if (!count || *count > MaxAddresses)
        return Malformed();
    QStringList addresses;
    for (quint32 i = 0; i < *count; ++i) {
        std::optional<QString> address = reader.Address();
        if (!address)
            return Malformed();
        addresses.append(std::move(*address));
    }
    // Bytes the list does not account for were not written by a Korvani.
    if (!reader.AtEnd())
        return Malformed();
    return {Status::Complete, addresses};
}

} // namespace

Decoded Decode(QByteArrayView Received)
{
    if (Received.size() < HeaderSize)
        return {Status::NeedsMore, {}};
    const auto bodySize = qFromBigEndian<quint32>(Received.data());
    // Each connection carries one message, so bytes past the announced body mean it is not one of
    // ours. With a header of 18, 10 received bytes need more and 23 are malformed.
    if (bodySize > MaxBodySize || Received.size() > HeaderSize + bodySize)
        return Malformed();
    if (Received.size() < HeaderSize + bodySize)
        return {Status::NeedsMore, {}};
    return DecodeBody(Received.sliced(HeaderSize));
}

} // namespace InstanceMessage
