// Any bytes as what a later start sends the running Korvani: decoding never crashes, and it
// allocates only for bytes that are there (scripts/fuzz.sh caps a single allocation well below
// what a trusted count would reserve). A whole message keeps to the limits and encodes back to
// exactly the bytes it came from; a message cut short only waits for more; what is refused stays
// refused whatever follows, so dropping the connection loses nothing.

#include "FuzzChecks.h"
#include "platform/shell/InstanceMessage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using InstanceMessage::Decode;
using InstanceMessage::Status;

QString Describe(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.first(std::min<qsizetype>(bytes.size(), 64)).toHex(' '));
}

void CheckComplete(const QByteArray &message, const QStringList &addresses)
{
    Require(addresses.size() <= InstanceMessage::MaxAddresses, "no more addresses than allowed",
            Describe(message));
    Require(std::all_of(addresses.begin(), addresses.end(),
                        [](const QString &address) {
                            return address.size() <= InstanceMessage::MaxAddressLength;
                        }),
            "no address longer than allowed", Describe(message));
    Require(InstanceMessage::Encode(addresses) == message, "encodes back to the same bytes",
            Describe(message));
    Require(Decode(message.chopped(1)).status == Status::NeedsMore,
            "the message less its last byte waits for more", Describe(message));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray received(reinterpret_cast<const char *>(data), qsizetype(size));
    const InstanceMessage::Decoded decoded = Decode(received);
    switch (decoded.status) {
    case Status::Complete:
        CheckComplete(received, decoded.addresses);
        break;
    case Status::NeedsMore:
        Require(decoded.addresses.isEmpty(), "nothing taken from part of a message");
        break;
    case Status::Malformed: {
        Require(decoded.addresses.isEmpty(), "nothing taken from a refused message");
        const QByteArray followed = received + '\0';
        Require(Decode(followed).status == Status::Malformed, "a refused message stays refused",
                Describe(received));
        break;
    }
    }
    return 0;
}
