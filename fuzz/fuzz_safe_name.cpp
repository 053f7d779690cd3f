// Any title, byte limit and extension: the safe name made from it is one harmless component
// within the limit, and so is every numbered name when the same title comes again. A name that
// differs from its title is one that may have been rewritten.

#include "FuzzChecks.h"
#include "platform/bookmarks/SafeFileName.h"

#include <QSet>
#include <QStringView>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int FolderNameBytes = 255;

bool IsControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

void CheckComponent(const QString &name, int maxBytes)
{
    Require(!name.isEmpty(), "a name is never empty");
    Require(name != QLatin1String(".") && name != QLatin1String(".."), "not . or ..", name);
    for (const QChar c : name) {
        Require(!QStringView(u"/\\:*?\"<>|").contains(c), "no separator or reserved character",
                name);
        Require(!IsControl(c), "no control character", name);
    }
    Require(IsWellFormedUtf16(name), "no half of a surrogate pair", name);
    Require(name.toUtf8().size() <= maxBytes, "within the byte limit",
            name + QLatin1String(" > ") + QString::number(maxBytes));
    Require(!name.startsWith(u'.'), "no leading dot", name);
    Require(!name.endsWith(u'.') && !name.endsWith(u' '), "no trailing dot or space", name);
}

// Only at the favorites folder's own limit: at any limit at all, every name could be a cut form of
// a longer title. Titles reach the folder with their white space collapsed, so a trimmed title
// counts as the same.
void CheckRewriteFlag(const QString &name, const QString &title, int maxBytes)
{
    if (maxBytes != FolderNameBytes)
        return;
    Require(name == title.trimmed() || CouldBeRewritten(name),
            "a name that differs from its title may be rewritten",
            name + QLatin1String(" <- ") + title);
}

void CheckSafeName(const QString &title, int maxBytes)
{
    const QString name = SafeFileNameComponent(title, maxBytes);
    CheckComponent(name, qMax(maxBytes, 1));
    Require(SafeFileNameComponent(name, maxBytes) == name, "a safe name stays as it is", name);
    CheckRewriteFlag(name, title, maxBytes);
}

// A name is refused only when the limit leaves no room for the number it would need.
bool NoRoomForNumber(const QString &extension, int maxBytes, int number)
{
    const qsizetype suffix = QStringLiteral(" (%1)").arg(number).size();
    return maxBytes < extension.toUtf8().size() + suffix + 1;
}

// The same title named `count` times over in one folder, by MakeName(title, extension).
template<typename MakeName>
void CheckUniqueNames(const QString &title, const QString &extension, int maxBytes, int count,
                      MakeName makeName)
{
    QSet<QString> taken;
    for (int i = 0; i < count; ++i) {
        const QString name = makeName(taken);
        if (name.isEmpty()) {
            Require(i > 0 && NoRoomForNumber(extension, maxBytes, i + 1),
                    "a name is refused only when the number cannot fit", title);
            return;
        }
        Require(!taken.contains(name.toLower()), "a unique name is free", name);
        Require(name.endsWith(extension), "a unique name keeps its extension", name);
        CheckComponent(name, maxBytes);
        CheckComponent(name.chopped(extension.size()), maxBytes);
        CheckRewriteFlag(name, title.trimmed() + extension, maxBytes);
        taken.insert(name.toLower());
    }
}

void CheckBothUniqueNameRules(const QString &title, const QString &extension, int maxBytes,
                              int count)
{
    CheckUniqueNames(title, extension, maxBytes, count, [&](const QSet<QString> &taken) {
        const auto isTaken = [&taken](const QString &name) {
            return taken.contains(name.toLower());
        };
        return UniqueFileName(title, extension, isTaken, maxBytes);
    });
    TUniqueNames names(maxBytes);
    CheckUniqueNames(title, extension, maxBytes, count,
                     [&](const QSet<QString> &) { return names.Take(title, extension); });
}

// The rest of the input as UTF-16 code units, so that any of them, lone surrogates included,
// can be in a title.
QString RemainingUtf16(FuzzedDataProvider &input)
{
    const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    QString text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

const QString Extensions[] = {QString(), QStringLiteral(".url"), QStringLiteral(".html")};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int maxBytes =
        input.ConsumeBool() ? FolderNameBytes : input.ConsumeIntegralInRange(-1, 300);
    const QString extension = Extensions[input.ConsumeIntegralInRange(0, 2)];
    const int count = input.ConsumeIntegralInRange(1, 40);
    const QString title = RemainingUtf16(input);
    CheckSafeName(title, maxBytes);
    // The extension must leave room for a character.
    if (extension.size() < maxBytes)
        CheckBothUniqueNameRules(title, extension, maxBytes, count);
    return 0;
}
